import type { ButtonHTMLAttributes } from 'preact';
import { cx } from '../../classNames';
import { panelId, triggerId, useTabs } from './tabsContext';

export interface TabsTriggerProps
  extends Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'class' | 'className' | 'value'> {
  value: string;
  class?: string;
}

/**
 * One tab. Only the active tab is in the Tab order; the others are reached
 * with the arrow keys, and focus alone activates a tab.
 */
export function TabsTrigger({ value, class: className, disabled, ...rest }: TabsTriggerProps) {
  const tabs = useTabs();
  const active = tabs.value === value;
  return (
    <button
      type="button"
      role="tab"
      id={triggerId(tabs, value)}
      aria-selected={active}
      aria-controls={panelId(tabs, value)}
      data-state={active ? 'active' : 'inactive'}
      tabIndex={active ? 0 : -1}
      disabled={disabled}
      class={cx('tabs-trigger', 'focus-ring', 'transition-all', className)}
      {...rest}
      onMouseDown={(event) => {
        // A Ctrl or secondary press must not activate through the focus it would bring.
        if (event.button === 0 && !event.ctrlKey) tabs.activate(value);
        else event.preventDefault();
      }}
      onFocus={() => tabs.activate(value)}
      onKeyDown={(event) => {
        if (event.key === 'Enter' || event.key === ' ') {
          event.preventDefault();
          tabs.activate(value);
        }
      }}
    />
  );
}
