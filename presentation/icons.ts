// The icon set of the theme: line drawings on a 24-unit grid with 2-unit round
// strokes in the current text colour. Screens size them with `size` (one of
// IconSize); inside a Button every icon is drawn at 16 px whatever it asks for.
export {
  ArrowDownToLine as ArrowDownToLineIcon,
  ArrowLeft as ArrowLeftIcon,
  ArrowRight as ArrowRightIcon,
  ArrowUpFromLine as ArrowUpFromLineIcon,
  Bitcoin as BitcoinIcon,
  CircleAlert as CircleAlertIcon,
  CircleCheck as CircleCheckIcon,
  CircleX as CircleXIcon,
  Clock as ClockIcon,
  Copy as CopyIcon,
  ExternalLink as ExternalLinkIcon,
  Eye as EyeIcon,
  EyeOff as EyeOffIcon,
  History as HistoryIcon,
  Key as KeyIcon,
  Lock as LockIcon,
  LogOut as LogOutIcon,
  QrCode as QrCodeIcon,
  Shield as ShieldIcon,
  Trash2 as TrashIcon,
  TrendingUp as TrendingUpIcon,
  TriangleAlert as TriangleAlertIcon,
  UserPlus as UserPlusIcon,
  Wallet as WalletIcon,
  X as CrossIcon,
} from 'lucide-preact';

export type IconSize = 12 | 16 | 20 | 24 | 28 | 32 | 48;
