import type { HTMLAttributes, TargetedKeyboardEvent } from 'preact';
import { cx } from '../../classNames';

export interface TabsListProps extends Omit<HTMLAttributes<HTMLDivElement>, 'class' | 'className'> {
  class?: string;
}

/** Where the arrow keys send focus from tab `index` of `count`, wrapping at both ends. */
function focusTarget(key: string, index: number, count: number): number | null {
  switch (key) {
    case 'ArrowLeft':
      return (index - 1 + count) % count;
    case 'ArrowRight':
      return (index + 1) % count;
    case 'Home':
    case 'PageUp':
      return 0;
    case 'End':
    case 'PageDown':
      return count - 1;
    default:
      return null;
  }
}

/** The strip of triggers; moving focus along it activates the tab that receives it. */
export function TabsList({ class: className, onKeyDown, ...rest }: TabsListProps) {
  const moveFocus = (event: TargetedKeyboardEvent<HTMLDivElement>) => {
    onKeyDown?.(event);
    if (event.defaultPrevented || event.altKey || event.ctrlKey || event.metaKey) return;
    const tabs = Array.from(
      event.currentTarget.querySelectorAll<HTMLButtonElement>('[role="tab"]:not([disabled])'),
    );
    const index = tabs.indexOf(event.target as HTMLButtonElement);
    if (index < 0) return;
    const next = focusTarget(event.key, index, tabs.length);
    if (next === null) return;
    event.preventDefault();
    tabs[next]?.focus();
  };
  return (
    <div
      role="tablist"
      aria-orientation="horizontal"
      class={cx('tabs-list', className)}
      onKeyDown={moveFocus}
      {...rest}
    />
  );
}
