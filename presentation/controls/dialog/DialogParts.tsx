import { styled, type StyledProps } from '../styled';
import { cx } from '../../classNames';
import { useDialog } from './dialogContext';

export const DialogHeader = styled('div', 'dialog-header');

/** The dialog's title; the panel is labelled by it. */
export function DialogTitle({ class: className, ...rest }: StyledProps<'h2'>) {
  const { titleId } = useDialog();
  return <h2 id={titleId} class={cx('dialog-title', className)} {...rest} />;
}

/** The dialog's description; the panel is described by it. */
export function DialogDescription({ class: className, ...rest }: StyledProps<'p'>) {
  const { descriptionId } = useDialog();
  return <p id={descriptionId} class={cx('dialog-description', className)} {...rest} />;
}
