import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { cx } from '../classNames';
import type { StackSlot } from './stackLayout';
import { swipeAxis, swipeDismisses, swipeOffset, type SwipeAxis } from './swipe';
import { ToastIcon } from './ToastIcon';
import type { Toast } from './toastStore';

interface Drag {
  startX: number;
  startY: number;
  startedAt: number;
  axis: SwipeAxis | null;
}

export interface ToastItemProps {
  toast: Toast;
  slot: StackSlot;
  onHeight: (key: number, height: number) => void;
  onRemove: (key: number) => void;
  onDragEnd: () => void;
}

/** Whether the user has text of `item` selected (then a press there is not a drag). */
function selectingIn(item: Element): boolean {
  const selection = window.getSelection();
  if (!selection || selection.isCollapsed || selection.rangeCount === 0) return false;
  const range = selection.getRangeAt(0);
  return item.contains(range.startContainer) || item.contains(range.endContainer);
}

/** One toast of the stack: measures itself for the stack and can be swiped away. */
export function ToastItem({ toast, slot, onHeight, onRemove, onDragEnd }: ToastItemProps) {
  const itemRef = useRef<HTMLLIElement>(null);
  const bodyRef = useRef<HTMLDivElement>(null);
  const drag = useRef<Drag | null>(null);
  const [mounted, setMounted] = useState(false);
  const [offset, setOffset] = useState({ x: 0, y: 0 });
  const [swipedOut, setSwipedOut] = useState<SwipeAxis | null>(null);

  // Painted once below its place first, so that it slides up into it.
  useEffect(() => setMounted(true), []);

  useLayoutEffect(() => {
    const body = bodyRef.current;
    const item = itemRef.current;
    if (!body || !item) return;
    const measure = () => {
      const borders = item.offsetHeight - item.clientHeight;
      onHeight(toast.key, body.offsetHeight + borders);
    };
    measure();
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(measure);
    observer.observe(body);
    return () => observer.disconnect();
  }, [toast.key, toast.text, toast.kind, onHeight]);

  const draggable = toast.kind !== 'loading' && !toast.removing;

  const endDrag = (dismiss: boolean) => {
    const axis = drag.current?.axis ?? null;
    drag.current = null;
    if (dismiss && axis) {
      setSwipedOut(axis);
      onRemove(toast.key);
    } else {
      setOffset({ x: 0, y: 0 });
    }
    onDragEnd();
  };

  return (
    <li
      ref={itemRef}
      tabIndex={0}
      class={cx('toast', 'focus-ring')}
      data-kind={toast.kind}
      data-mounted={mounted}
      data-front={slot.front}
      data-hidden={slot.hidden}
      data-removing={toast.removing}
      data-swiping={drag.current !== null}
      data-swipe-out={swipedOut ?? undefined}
      style={{
        '--index': slot.index,
        '--offset': `${slot.offset}px`,
        '--swipe-x': `${offset.x}px`,
        '--swipe-y': `${offset.y}px`,
        height: slot.height === undefined ? undefined : `${slot.height}px`,
      }}
      onPointerDown={(event) => {
        if (!draggable || event.button !== 0 || selectingIn(event.currentTarget)) return;
        (event.currentTarget as Element).setPointerCapture?.(event.pointerId);
        drag.current = { startX: event.clientX, startY: event.clientY, startedAt: Date.now(), axis: null };
      }}
      onPointerMove={(event) => {
        const current = drag.current;
        if (!current) return;
        const dx = event.clientX - current.startX;
        const dy = event.clientY - current.startY;
        current.axis ??= swipeAxis(dx, dy);
        if (!current.axis) return;
        // The moving pointer would otherwise select the text it passes over.
        window.getSelection()?.removeAllRanges();
        setOffset(swipeOffset(current.axis, dx, dy));
      }}
      onPointerUp={(event) => {
        const current = drag.current;
        if (!current) return;
        const moved = current.axis
          ? swipeOffset(current.axis, event.clientX - current.startX, event.clientY - current.startY)
          : { x: 0, y: 0 };
        endDrag(swipeDismisses(moved.x + moved.y, Date.now() - current.startedAt));
      }}
      onPointerCancel={() => drag.current && endDrag(false)}
    >
      <div ref={bodyRef} class="toast__body">
        <span class="toast__icon">
          <ToastIcon kind={toast.kind} />
        </span>
        <div class="toast__text">{toast.text}</div>
      </div>
    </li>
  );
}
