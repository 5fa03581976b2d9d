import type { HTMLAttributes } from 'preact';
import { cx } from '../classNames';

export type BadgeVariant = 'default' | 'secondary' | 'destructive' | 'outline';

export interface BadgeProps extends Omit<HTMLAttributes<HTMLDivElement>, 'class' | 'className'> {
  variant?: BadgeVariant;
  class?: string;
}

export function Badge({ variant = 'default', class: className, ...rest }: BadgeProps) {
  return <div class={cx('badge', 'focus-ring', 'transition-colors', `badge--${variant}`, className)} {...rest} />;
}
