import { useEffect, useState } from 'preact/hooks';
import { describe, expect, it } from 'vitest';
import { click, focus, mount, pointer, press, query } from '../../testing/mount';
import { Tabs } from './Tabs';
import { TabsContent } from './TabsContent';
import { TabsList } from './TabsList';
import { TabsTrigger } from './TabsTrigger';

const builds: string[] = [];

/** A panel body with state of its own, recording each time it is built. */
function Panel({ name }: { name: string }) {
  const [clicks, setClicks] = useState(0);
  useEffect(() => {
    builds.push(name);
  }, [name]);
  return (
    <button type="button" class="panel-body" onClick={() => setClicks(clicks + 1)}>
      {name} {clicks}
    </button>
  );
}

function renderTabs(disabled?: string) {
  builds.length = 0;
  const container = mount(
    <Tabs defaultValue="wallets">
      <TabsList>
        {['wallets', 'history', 'admin'].map((value) => (
          <TabsTrigger key={value} value={value} disabled={value === disabled}>
            {value}
          </TabsTrigger>
        ))}
      </TabsList>
      {['wallets', 'history', 'admin'].map((value) => (
        <TabsContent key={value} value={value}>
          <Panel name={value} />
        </TabsContent>
      ))}
    </Tabs>,
  );
  const trigger = (value: string) =>
    Array.from(container.querySelectorAll<HTMLButtonElement>('[role="tab"]')).find((t) => t.textContent === value)!;
  const active = () => query('[role="tab"][aria-selected="true"]', container).textContent;
  const panels = () => Array.from(container.querySelectorAll('[role="tabpanel"]')).map((p) => p.textContent);
  return { container, trigger, active, panels };
}

describe('Tabs', () => {
  it.each([
    ['ArrowRight', 'wallets', 'history'],
    ['ArrowRight', 'admin', 'wallets'],
    ['ArrowLeft', 'wallets', 'admin'],
    ['ArrowLeft', 'history', 'wallets'],
    ['Home', 'admin', 'wallets'],
    ['PageUp', 'history', 'wallets'],
    ['End', 'wallets', 'admin'],
    ['PageDown', 'history', 'admin'],
  ])('%s from %s focuses and activates %s', (key, from, to) => {
    const { trigger, active } = renderTabs();
    trigger(from).focus();
    press(key);
    expect(document.activeElement).toBe(trigger(to));
    expect(active()).toBe(to);
  });

  it('skips a disabled tab when moving with the arrows', () => {
    const { trigger, active } = renderTabs('history');
    focus(trigger('wallets'));
    press('ArrowRight');
    expect(active()).toBe('admin');
  });

  it('keeps only the active tab in the Tab order', () => {
    const { trigger } = renderTabs();
    focus(trigger('history'));
    expect([trigger('wallets').tabIndex, trigger('history').tabIndex, trigger('admin').tabIndex]).toEqual([-1, 0, -1]);
  });

  it.each([
    ['a primary press', { button: 0 }, 'history'],
    ['a secondary press', { button: 2 }, 'wallets'],
    ['a primary press with Ctrl', { button: 0, ctrlKey: true }, 'wallets'],
  ])('%s on a tab leaves %s active', (_, init, expected) => {
    const { trigger, active } = renderTabs();
    pointer('mousedown', trigger('history'), init);
    expect(active()).toBe(expected);
  });

  it('shows only the active panel and builds it afresh each time its tab returns', () => {
    const { container, trigger, panels } = renderTabs();
    expect(panels()).toEqual(['wallets 0']);
    click(query('.panel-body', container));
    click(query('.panel-body', container));
    expect(panels()).toEqual(['wallets 2']);

    focus(trigger('history'));
    expect(panels()).toEqual(['history 0']);
    focus(trigger('wallets'));
    expect(panels()).toEqual(['wallets 0']);
    expect(builds).toEqual(['wallets', 'history', 'wallets']);
  });
});
