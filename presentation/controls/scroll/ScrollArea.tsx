import type { HTMLAttributes } from 'preact';
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { cx } from '../../classNames';
import { scrollForThumbDelta, thumbGeometry, type ScrollMetrics, type Thumb } from './thumbGeometry';

/** How long the bar stays after the pointer has left the region. */
export const SCROLLBAR_HIDE_DELAY_MS = 600;
/** The bar's 1 px inner spacing above and below the thumb. */
const TRACK_INSET = 2;

export interface ScrollAreaProps extends Omit<HTMLAttributes<HTMLDivElement>, 'class' | 'className'> {
  /** The screen's classes; they set the region's size. */
  class?: string;
}

function measure(view: HTMLElement): ScrollMetrics {
  return {
    viewport: view.clientHeight,
    content: view.scrollHeight,
    offset: view.scrollTop,
    track: view.clientHeight - TRACK_INSET,
  };
}

/**
 * A region whose content scrolls vertically under a thin overlay bar. The bar
 * shows while the pointer is over the region, hides a moment after it leaves,
 * and never shows when the content fits.
 */
export function ScrollArea({ class: className, children, onPointerEnter, onPointerLeave, ...rest }: ScrollAreaProps) {
  const viewRef = useRef<HTMLDivElement>(null);
  const [hovered, setHovered] = useState(false);
  const [thumb, setThumb] = useState<Thumb | null>(null);
  const hideTimer = useRef<ReturnType<typeof setTimeout>>();
  const drag = useRef<{ pointerY: number; scrollTop: number } | null>(null);

  const update = useCallback(() => {
    if (viewRef.current) setThumb(thumbGeometry(measure(viewRef.current)));
  }, []);

  useLayoutEffect(() => {
    const view = viewRef.current;
    if (!view || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(update);
    observer.observe(view);
    if (view.firstElementChild) observer.observe(view.firstElementChild);
    return () => observer.disconnect();
  }, [update]);

  useEffect(() => () => clearTimeout(hideTimer.current), []);

  const show = () => {
    clearTimeout(hideTimer.current);
    update();
    setHovered(true);
  };
  const hideLater = () => {
    clearTimeout(hideTimer.current);
    hideTimer.current = setTimeout(() => setHovered(false), SCROLLBAR_HIDE_DELAY_MS);
  };

  const startDrag = (event: PointerEvent) => {
    const view = viewRef.current;
    if (!view || event.button !== 0) return;
    event.preventDefault();
    (event.currentTarget as Element).setPointerCapture?.(event.pointerId);
    drag.current = { pointerY: event.clientY, scrollTop: view.scrollTop };
  };
  const moveDrag = (event: PointerEvent) => {
    const view = viewRef.current;
    if (!view || !drag.current || !thumb) return;
    const delta = event.clientY - drag.current.pointerY;
    view.scrollTop = drag.current.scrollTop + scrollForThumbDelta(measure(view), thumb.size, delta);
  };
  const endDrag = () => {
    drag.current = null;
  };

  return (
    <div
      class={cx('scroll-area', className)}
      onPointerEnter={(event) => {
        onPointerEnter?.(event);
        show();
      }}
      onPointerLeave={(event) => {
        onPointerLeave?.(event);
        hideLater();
      }}
      {...rest}
    >
      <div ref={viewRef} class="scroll-area__viewport" onScroll={update}>
        <div class="scroll-area__content">{children}</div>
      </div>
      {hovered && thumb && (
        <div class="scroll-area__bar" data-orientation="vertical">
          <div
            class="scroll-area__thumb"
            style={{ height: `${thumb.size}px`, transform: `translate3d(0, ${thumb.position}px, 0)` }}
            onPointerDown={startDrag}
            onPointerMove={moveDrag}
            onPointerUp={endDrag}
            onPointerCancel={endDrag}
          />
        </div>
      )}
    </div>
  );
}
