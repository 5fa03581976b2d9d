import type { ComponentChildren } from 'preact';
import { useId } from 'preact/hooks';
import { DialogContext } from './dialogContext';

export interface DialogProps {
  open: boolean;
  /** Called with false when the user asks to close (Escape, the close button, a press outside). */
  onOpenChange: (open: boolean) => void;
  children?: ComponentChildren;
}

/** A modal dialog; nothing of it exists while it is closed, so each opening starts afresh. */
export function Dialog({ open, onOpenChange, children }: DialogProps) {
  const id = useId();
  if (!open) return null;
  return (
    <DialogContext.Provider
      value={{ onOpenChange, titleId: `${id}-title`, descriptionId: `${id}-description` }}
    >
      {children}
    </DialogContext.Provider>
  );
}
