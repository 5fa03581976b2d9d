// Rendering helpers for the dashboard's component tests: the real toast surface's
// store, the real controls, and a fake backend in the real context.
import type { VNode } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, vi, type MockInstance } from 'vitest';
import type { BackendClient } from '../../../backend';
import { mount } from '../../../presentation/testing/mount';
import { toastStore } from '../../../presentation/toast/toast';
import { BackendContext } from '../../backendContext';
import type { FakeBackend } from './fakeBackend';

/** Renders `vnode` with `backend` as the page's backend client. */
export function mountWith(backend: FakeBackend, vnode: VNode): HTMLElement {
  return mount(<BackendContext.Provider value={backend as unknown as BackendClient}>{vnode}</BackendContext.Provider>);
}

/** The toasts on the surface, newest first, as "<kind> <text>". */
export function toasts(): string[] {
  return toastStore
    .toasts()
    .filter((t) => !t.removing)
    .map((t) => `${t.kind} ${t.text}`);
}

/** Lets pending answers of the fake backend arrive and the components re-render. */
export async function settle(rounds = 20): Promise<void> {
  for (let i = 0; i < rounds; i += 1) {
    await act(() => new Promise<void>((resolve) => setTimeout(resolve, 0)));
  }
}

/** The innermost element whose whole text is `text` (a click on it reaches its button). */
export function byText<T extends HTMLElement = HTMLElement>(text: string, root: ParentNode = document): T {
  const found = [...root.querySelectorAll<T>('button, h1, h2, h3, p, span, label, li, div')]
    .filter((el) => el.textContent?.trim() === text)
    .at(-1);
  if (!found) throw new Error(`no element reads "${text}"`);
  return found;
}

/** Selects a tab the way a primary-button press does. */
export function selectTab(name: string, root: ParentNode = document): void {
  const tab = [...root.querySelectorAll<HTMLElement>('[role="tab"]')].find((el) => el.textContent === name);
  if (!tab) throw new Error(`no tab "${name}"`);
  act(() => {
    tab.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, button: 0 }));
  });
}

export function typeInto(input: HTMLInputElement, value: string): void {
  act(() => {
    input.value = value;
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

/** Clears the toast surface between tests and records the diagnostic log silently. */
export function useScreenTest(): { log: () => MockInstance<typeof console.error> } {
  let log: MockInstance<typeof console.error>;
  beforeEach(() => {
    log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
  });
  afterEach(() => {
    for (const toast of toastStore.toasts()) toastStore.remove(toast.key);
    vi.restoreAllMocks();
  });
  return { log: () => log };
}
