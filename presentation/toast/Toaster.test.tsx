import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { mount, pointer, press, query } from '../testing/mount';
import { Toaster } from './Toaster';
import { createToastStore, TOAST_LEAVE_MS, TOAST_LIFETIME_MS, type ToastStore } from './toastStore';

let store: ToastStore;

function renderToaster() {
  store = createToastStore();
  mount(<Toaster store={store} />);
}
const raise = (kind: 'success' | 'error' | 'loading', text: string) => act(() => void store.show(kind, text));
const advance = (ms: number) => act(() => void vi.advanceTimersByTime(ms));
const list = () => query('ol.toaster');
const texts = () => Array.from(document.querySelectorAll('.toast__text')).map((t) => t.textContent);
const toastWith = (text: string) =>
  Array.from(document.querySelectorAll<HTMLElement>('.toast')).find((t) => t.textContent === text)!;

describe('Toaster', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('is a polite "Notifications" region that draws no list while empty', () => {
    renderToaster();
    const region = query('section[aria-label="Notifications alt+T"]');
    expect(region.getAttribute('aria-live')).toBe('polite');
    expect(document.querySelector('ol.toaster')).toBeNull();
    raise('success', 'Copied');
    expect(region.querySelectorAll('li.toast')).toHaveLength(1);
  });

  it('keeps every toast while the pointer rests on the stack and lets each go with its time left', () => {
    renderToaster();
    raise('success', 'first');
    advance(1000);
    raise('error', 'second');
    pointer('pointerenter', list());
    expect(list().dataset.expanded).toBe('true');
    advance(60_000);
    expect(texts()).toEqual(['second', 'first']);

    pointer('pointerleave', list());
    expect(list().dataset.expanded).toBe('false');
    advance(TOAST_LIFETIME_MS - 1000 + TOAST_LEAVE_MS);
    expect(texts()).toEqual(['second']);
    advance(1000);
    expect(document.querySelector('ol.toaster')).toBeNull();
  });

  it('pauses while pressed, and a release off the surface collapses it and resumes', () => {
    renderToaster();
    raise('success', 'first');
    raise('success', 'second');
    pointer('pointerenter', list());
    pointer('pointerdown', toastWith('second'));
    pointer('pointerleave', list());
    advance(60_000);
    expect(texts()).toEqual(['second', 'first']);

    pointer('pointerup', window);
    expect(list().dataset.expanded).toBe('false');
    advance(TOAST_LIFETIME_MS + TOAST_LEAVE_MS);
    expect(document.querySelector('ol.toaster')).toBeNull();
  });

  it('spreads out and takes focus on Alt+T, and collapses on Escape inside it', () => {
    renderToaster();
    raise('success', 'first');
    raise('success', 'second');
    press('t', { code: 'KeyT', altKey: true }, document.body);
    expect(list().dataset.expanded).toBe('true');
    expect(document.activeElement).toBe(list());
    advance(TOAST_LIFETIME_MS * 2);
    expect(texts()).toHaveLength(2);

    const escape = press('Escape');
    expect(escape.defaultPrevented).toBe(true);
    expect(list().dataset.expanded).toBe('false');
  });

  it('collapses when the list shrinks to one toast', () => {
    renderToaster();
    raise('success', 'first');
    const second = store.show('loading', 'second');
    press('t', { code: 'KeyT', altKey: true }, document.body);
    act(() => store.dismiss(second));
    expect(list().dataset.expanded).toBe('false');
  });

  /** Drags a toast by (dx, dy) over `ms` milliseconds and lets go. */
  function drag(toast: HTMLElement, dx: number, dy: number, ms: number) {
    pointer('pointerdown', toast, { clientX: 100, clientY: 100 });
    advance(ms);
    pointer('pointermove', toast, { clientX: 100 + dx, clientY: 100 + dy });
    const moved = toast.style.getPropertyValue(dx !== 0 ? '--swipe-x' : '--swipe-y');
    pointer('pointerup', toast, { clientX: 100 + dx, clientY: 100 + dy });
    return moved;
  }

  it.each([
    { drag: '25 px to the right', dx: 25, dy: 0, ms: 1000, moved: '25px', leaves: true },
    { drag: '25 px down', dx: 0, dy: 25, ms: 1000, moved: '25px', leaves: true },
    { drag: '10 px to the right, slowly', dx: 10, dy: 0, ms: 1000, moved: '10px', leaves: false },
    { drag: '10 px to the right, quickly', dx: 10, dy: 0, ms: 40, moved: '10px', leaves: true },
    { drag: '40 px up', dx: 0, dy: -40, ms: 100, moved: '0px', leaves: false },
    { drag: '40 px to the left', dx: -40, dy: 0, ms: 100, moved: '0px', leaves: false },
  ])('a drag $drag moves it by $moved and dismisses it: $leaves', ({ dx, dy, ms, moved, leaves }) => {
    renderToaster();
    raise('success', 'Copied');
    const toast = toastWith('Copied');
    expect(drag(toast, dx, dy, ms)).toBe(moved);
    expect(toast.dataset.removing).toBe(String(leaves));
    if (!leaves) expect(toast.style.getPropertyValue('--swipe-x')).toBe('0px');
  });

  it('starts no drag while text of the toast is selected', () => {
    renderToaster();
    raise('success', 'Copied');
    const toast = toastWith('Copied');
    window.getSelection()!.selectAllChildren(query('.toast__text', toast));
    expect(drag(toast, 40, 0, 100)).toBe('0px');
    expect(toast.dataset.removing).toBe('false');
    window.getSelection()!.removeAllRanges();
  });

  it('cannot drag a loading toast away', () => {
    renderToaster();
    raise('loading', 'Sending...');
    const toast = toastWith('Sending...');
    expect(drag(toast, 60, 0, 100)).toBe('0px');
    expect(toast.dataset.removing).toBe('false');
  });
});
