import type { HTMLAttributes } from 'preact';
import { cx } from '../../classNames';

export interface DialogOverlayProps extends Omit<HTMLAttributes<HTMLDivElement>, 'class' | 'className'> {
  class?: string;
}

/** The backdrop over the whole window behind an open dialog. */
export function DialogOverlay({ class: className, ...rest }: DialogOverlayProps) {
  return <div class={cx('dialog-overlay', className)} data-state="open" {...rest} />;
}
