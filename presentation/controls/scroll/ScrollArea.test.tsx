import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { mount, pointer, query } from '../../testing/mount';
import { ScrollArea, SCROLLBAR_HIDE_DELAY_MS } from './ScrollArea';
import { MIN_THUMB_SIZE, thumbGeometry } from './thumbGeometry';

describe('thumbGeometry', () => {
  it.each([
    { when: 'the content fits', metrics: { viewport: 200, content: 200, offset: 0, track: 198 }, thumb: null },
    { when: 'at the top', metrics: { viewport: 200, content: 400, offset: 0, track: 198 }, thumb: { size: 99, position: 0 } },
    { when: 'at the bottom', metrics: { viewport: 200, content: 400, offset: 200, track: 198 }, thumb: { size: 99, position: 99 } },
    {
      when: 'the content is very long',
      metrics: { viewport: 100, content: 100_000, offset: 99_900, track: 98 },
      thumb: { size: MIN_THUMB_SIZE, position: 98 - MIN_THUMB_SIZE },
    },
  ])('places the thumb when $when', ({ metrics, thumb }) => {
    expect(thumbGeometry(metrics)).toEqual(thumb);
  });
});

describe('ScrollArea', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  /** A region whose scrolled view reports the given heights (jsdom lays nothing out). */
  function renderArea(viewport: number, content: number) {
    const container = mount(
      <ScrollArea class="region">
        <p>rows</p>
      </ScrollArea>,
    );
    const view = query('.scroll-area__viewport', container);
    Object.defineProperty(view, 'clientHeight', { value: viewport });
    Object.defineProperty(view, 'scrollHeight', { value: content });
    const region = query('.region', container);
    return { bar: () => container.querySelector('.scroll-area__bar'), region };
  }

  it('shows the bar while the pointer is over the region and hides it 600 ms after it leaves', () => {
    const { bar, region } = renderArea(100, 300);
    expect(bar()).toBeNull();
    pointer('pointerenter', region);
    expect(bar()).not.toBeNull();

    pointer('pointerleave', region);
    act(() => void vi.advanceTimersByTime(SCROLLBAR_HIDE_DELAY_MS - 1));
    expect(bar()).not.toBeNull();
    act(() => void vi.advanceTimersByTime(1));
    expect(bar()).toBeNull();
  });

  it('keeps the bar when the pointer comes back before it hides', () => {
    const { bar, region } = renderArea(100, 300);
    pointer('pointerenter', region);
    pointer('pointerleave', region);
    act(() => void vi.advanceTimersByTime(SCROLLBAR_HIDE_DELAY_MS / 2));
    pointer('pointerenter', region);
    act(() => void vi.advanceTimersByTime(SCROLLBAR_HIDE_DELAY_MS * 2));
    expect(bar()).not.toBeNull();
  });

  it('never shows a bar when the content fits', () => {
    const { bar, region } = renderArea(100, 100);
    pointer('pointerenter', region);
    expect(bar()).toBeNull();
  });
});
