import type { HTMLAttributes } from 'preact';
import { useId, useState } from 'preact/hooks';
import { cx } from '../../classNames';
import { TabsContext } from './tabsContext';

export interface TabsProps extends Omit<HTMLAttributes<HTMLDivElement>, 'class' | 'className' | 'defaultValue'> {
  /** The tab that is active at first. */
  defaultValue: string;
  class?: string;
}

/** The tab group: holds which tab is active; exactly one is at any time. */
export function Tabs({ defaultValue, class: className, children, ...rest }: TabsProps) {
  const [value, setValue] = useState(defaultValue);
  const baseId = useId();
  return (
    <TabsContext.Provider value={{ value, activate: setValue, baseId }}>
      <div class={cx('tabs', className)} {...rest}>
        {children}
      </div>
    </TabsContext.Provider>
  );
}
