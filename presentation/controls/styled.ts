import { h, type JSX } from 'preact';
import { cx } from '../classNames';

type Tag = keyof JSX.IntrinsicElements;

export type StyledProps<T extends Tag> = Omit<JSX.IntrinsicElements[T], 'class' | 'className'> & {
  /** The screen's own classes, applied after the control's. */
  class?: string;
};

/** A presentational element that only adds its control's class to what the screen gives it. */
export function styled<T extends Tag>(tag: T, baseClass: string) {
  return function Styled({ class: className, ...rest }: StyledProps<T>) {
    return h(tag as string, { ...rest, class: cx(baseClass, className) });
  };
}
