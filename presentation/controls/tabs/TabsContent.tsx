import type { HTMLAttributes } from 'preact';
import { cx } from '../../classNames';
import { panelId, triggerId, useTabs } from './tabsContext';

export interface TabsContentProps extends Omit<HTMLAttributes<HTMLDivElement>, 'class' | 'className' | 'value'> {
  value: string;
  class?: string;
}

/**
 * The panel of one tab. It exists only while its tab is active, so leaving the
 * tab discards its state and coming back builds it (and its loading) anew.
 */
export function TabsContent({ value, class: className, ...rest }: TabsContentProps) {
  const tabs = useTabs();
  if (tabs.value !== value) return null;
  return (
    <div
      role="tabpanel"
      id={panelId(tabs, value)}
      aria-labelledby={triggerId(tabs, value)}
      tabIndex={0}
      data-state="active"
      class={cx('tabs-content', 'focus-ring', className)}
      {...rest}
    />
  );
}
