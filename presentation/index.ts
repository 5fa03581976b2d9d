// What the screens use from the presentation layer. The theme itself is the
// style sheet theme.css, loaded once by the page's entry module.
export { Badge, type BadgeProps, type BadgeVariant } from './controls/Badge';
export { Button, type ButtonProps, type ButtonSize, type ButtonVariant } from './controls/Button';
export { Card, CardContent, CardDescription, CardFooter, CardHeader, CardTitle } from './controls/Card';
export { Input } from './controls/Input';
export { Label } from './controls/Label';
export { Dialog, type DialogProps } from './controls/dialog/Dialog';
export { DialogContent } from './controls/dialog/DialogContent';
export { DialogOverlay } from './controls/dialog/DialogOverlay';
export { DialogDescription, DialogHeader, DialogTitle } from './controls/dialog/DialogParts';
export { ScrollArea } from './controls/scroll/ScrollArea';
export { Tabs } from './controls/tabs/Tabs';
export { TabsContent } from './controls/tabs/TabsContent';
export { TabsList } from './controls/tabs/TabsList';
export { TabsTrigger } from './controls/tabs/TabsTrigger';
export * from './icons';
export { dismiss, error, loading, success } from './toast/toast';
export { Toaster } from './toast/Toaster';
export type { ToastId, ToastKind } from './toast/toastStore';
