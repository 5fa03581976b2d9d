// Rendering and input helpers for the presentation tests (jsdom, no layout).
import { render, type VNode } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach } from 'vitest';

const mounted: HTMLElement[] = [];

// jsdom has no pointer events. Preact attaches `onPointerDown` under the
// lower-case event name only when the element has that handler property, so
// declare the properties; tests then dispatch MouseEvents of those types.
for (const type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'pointerenter', 'pointerleave']) {
  if (!(`on${type}` in HTMLElement.prototype)) {
    Object.defineProperty(HTMLElement.prototype, `on${type}`, { value: null, writable: true });
  }
}

/** Renders `vnode` into a fresh container on the page; it is removed after the test. */
export function mount(vnode: VNode): HTMLElement {
  const container = document.createElement('div');
  document.body.appendChild(container);
  mounted.push(container);
  act(() => render(vnode, container));
  return container;
}

afterEach(() => {
  for (const container of mounted.splice(0)) {
    act(() => render(null, container));
    container.remove();
  }
});

/** Dispatches a key press at `target` (the focused element unless given). */
export function press(key: string, init: KeyboardEventInit = {}, target?: Element | null) {
  const to = target ?? document.activeElement ?? document.body;
  const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...init });
  act(() => {
    to.dispatchEvent(event);
  });
  return event;
}

/**
 * Dispatches a pointer event. jsdom has no PointerEvent, so a MouseEvent of the
 * pointer event's type carries the button, modifiers and position.
 */
export function pointer(type: string, target: EventTarget, init: MouseEventInit = {}) {
  const bubbles = type !== 'pointerenter' && type !== 'pointerleave';
  act(() => {
    target.dispatchEvent(new MouseEvent(type, { bubbles, cancelable: true, button: 0, ...init }));
  });
}

export function query<T extends Element = HTMLElement>(selector: string, root: ParentNode = document): T {
  const found = root.querySelector<T>(selector);
  if (!found) throw new Error(`nothing matches ${selector}`);
  return found;
}

/** Focuses `el` and lets the components react. */
export function focus(el: HTMLElement) {
  act(() => el.focus());
}

/** Clicks `el` and lets the components react. */
export function click(el: HTMLElement) {
  act(() => el.click());
}
