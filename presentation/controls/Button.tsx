import type { ButtonHTMLAttributes } from 'preact';
import { cx } from '../classNames';

export type ButtonVariant = 'default' | 'destructive' | 'outline' | 'secondary' | 'ghost' | 'link';
export type ButtonSize = 'default' | 'sm' | 'lg' | 'icon';

export interface ButtonProps extends Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'class' | 'className' | 'size'> {
  variant?: ButtonVariant;
  size?: ButtonSize;
  /** The screen's own classes; each replaces only the properties it sets. */
  class?: string;
}

/**
 * A native button, so Enter in a field only presses the submit button of that
 * field's own form. A disabled one drops its press handler as well, since some
 * engines still deliver clicks dispatched by script to disabled controls.
 */
export function Button({ variant = 'default', size = 'default', class: className, onClick, ...rest }: ButtonProps) {
  return (
    <button
      class={cx('button', 'focus-ring', 'transition-colors', `button--${variant}`, `button--size-${size}`, className)}
      onClick={rest.disabled ? undefined : onClick}
      {...rest}
    />
  );
}
