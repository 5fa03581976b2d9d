import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createToastStore, TOAST_LEAVE_MS, TOAST_LIFETIME_MS } from './toastStore';

const texts = (store: ReturnType<typeof createToastStore>) => store.toasts().map((t) => t.text);
const advance = (ms: number) => vi.advanceTimersByTime(ms);

describe('toast store', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('lists toasts newest first and never merges equal texts', () => {
    const store = createToastStore();
    store.show('success', 'Copied');
    store.show('error', 'Failed to send');
    store.show('success', 'Copied');
    expect(texts(store)).toEqual(['Copied', 'Failed to send', 'Copied']);
  });

  it('removes each timed toast 4 s after it was shown, hidden ones too, after its exit', () => {
    const store = createToastStore();
    for (const text of ['one', 'two', 'three', 'four']) {
      store.show('success', text);
      advance(250);
    }
    // 1 s in: "one" is due at 4 s, "four" at 4.75 s.
    advance(TOAST_LIFETIME_MS - 1000 - 1);
    expect(texts(store)).toEqual(['four', 'three', 'two', 'one']);
    advance(1);
    expect(store.toasts().find((t) => t.text === 'one')?.removing).toBe(true);
    advance(TOAST_LEAVE_MS);
    expect(texts(store)).toEqual(['four', 'three', 'two']);
    advance(1000);
    expect(texts(store)).toEqual([]);
  });

  it('keeps a loading toast until it is replaced, then gives it the full lifetime of its new kind', () => {
    const store = createToastStore();
    store.show('success', 'older');
    const id = store.show('loading', 'Sending...');
    store.show('success', 'newer');
    advance(60 * 60 * 1000);
    expect(texts(store)).toEqual(['Sending...']);

    store.show('success', 'newest');
    expect(store.show('success', 'Sent! Hash: 0xabc', id)).toBe(id);
    expect(store.toasts().map((t) => [t.kind, t.text])).toEqual([
      ['success', 'newest'],
      ['success', 'Sent! Hash: 0xabc'],
    ]);
    advance(TOAST_LIFETIME_MS - 1);
    expect(texts(store)).toContain('Sent! Hash: 0xabc');
    advance(1 + TOAST_LEAVE_MS);
    expect(texts(store)).toEqual([]);
  });

  it('turns a replaced timed toast into a loading one that no longer expires', () => {
    const store = createToastStore();
    const id = store.show('error', 'Please enter an amount');
    advance(3000);
    store.show('loading', 'Sending...', id);
    advance(TOAST_LIFETIME_MS * 10);
    expect(store.toasts().map((t) => t.kind)).toEqual(['loading']);
  });

  it('adds a new toast for an id that is no longer shown', () => {
    const store = createToastStore();
    store.show('loading', 'Sending...', 'send');
    store.dismiss('send');
    expect(store.toasts()[0]?.removing).toBe(true);
    store.show('error', 'Failed to send', 'send');
    expect(store.toasts().map((t) => [t.id, t.text, t.removing])).toEqual([
      ['send', 'Failed to send', false],
      ['send', 'Sending...', true],
    ]);
    advance(TOAST_LEAVE_MS);
    expect(texts(store)).toEqual(['Failed to send']);
  });

  it('gives generated ids that never collide with an id a screen chose', () => {
    const store = createToastStore();
    store.show('loading', 'chosen', 1);
    const generated = store.show('success', 'generated');
    expect(generated).not.toBe(1);
    expect(texts(store)).toEqual(['generated', 'chosen']);
  });

  it('stops every countdown while paused and resumes each with the time it had left', () => {
    const store = createToastStore();
    store.show('success', 'early');
    advance(3000);
    store.show('success', 'late');
    advance(500);
    store.setPaused(true);
    store.show('error', 'while paused');
    advance(60_000);
    expect(texts(store)).toEqual(['while paused', 'late', 'early']);

    store.setPaused(false);
    advance(500 - 1);
    expect(store.toasts().every((t) => !t.removing)).toBe(true);
    advance(1);
    expect(store.toasts().filter((t) => t.removing).map((t) => t.text)).toEqual(['early']);
    advance(3000);
    expect(store.toasts().filter((t) => !t.removing).map((t) => t.text)).toEqual(['while paused']);
    advance(500 + TOAST_LEAVE_MS);
    expect(texts(store)).toEqual([]);
  });

  it('ignores dismissing an unknown id', () => {
    const store = createToastStore();
    store.show('success', 'kept', 'a');
    store.dismiss('b');
    advance(TOAST_LEAVE_MS);
    expect(texts(store)).toEqual(['kept']);
  });
});
