import { createContext } from 'preact';
import { useContext } from 'preact/hooks';

export interface TabsState {
  value: string;
  activate: (value: string) => void;
  /** Prefix that ties each trigger's id to its panel's. */
  baseId: string;
}

export const TabsContext = createContext<TabsState | null>(null);

export function useTabs(): TabsState {
  const state = useContext(TabsContext);
  if (!state) throw new Error('Tabs parts must sit inside <Tabs>');
  return state;
}

export const triggerId = (state: TabsState, value: string) => `${state.baseId}-tab-${value}`;
export const panelId = (state: TabsState, value: string) => `${state.baseId}-panel-${value}`;
