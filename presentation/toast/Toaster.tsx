import { createPortal } from 'preact/compat';
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { useBodyLayer } from '../layer';
import { stackSlots } from './stackLayout';
import { toastStore } from './toast';
import { ToastItem } from './ToastItem';
import type { Toast, ToastStore } from './toastStore';

export interface ToasterProps {
  /** The list it shows; the app-wide one unless a test brings its own. */
  store?: ToastStore;
}

function useToasts(store: ToastStore): readonly Toast[] {
  const [toasts, setToasts] = useState(store.toasts);
  useLayoutEffect(() => {
    setToasts(store.toasts());
    return store.subscribe(() => setToasts(store.toasts()));
  }, [store]);
  return toasts;
}

/**
 * The toast surface in the lower right corner. It lives in a layer of its own
 * that stays usable above an open dialog. Hovering it, or Alt+T, spreads the
 * stack out; while spread out or pressed, no toast's time runs.
 */
export function Toaster({ store = toastStore }: ToasterProps) {
  const layer = useBodyLayer(true);
  const toasts = useToasts(store);
  const [expanded, setExpanded] = useState(false);
  const [pressed, setPressed] = useState(false);
  const [heights, setHeights] = useState<ReadonlyMap<number, number>>(new Map());
  const listRef = useRef<HTMLOListElement>(null);
  const hovered = useRef(false);
  const shownCount = toasts.filter((t) => !t.removing).length;

  useLayoutEffect(() => store.setPaused(expanded || pressed), [store, expanded, pressed]);
  useLayoutEffect(() => () => store.setPaused(false), [store]);

  useLayoutEffect(() => {
    if (shownCount <= 1) setExpanded(false);
  }, [shownCount]);

  useEffect(() => {
    setHeights((previous) => {
      const kept = new Map([...previous].filter(([key]) => toasts.some((t) => t.key === key)));
      return kept.size === previous.size ? previous : kept;
    });
  }, [toasts]);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      // Only a stack that exists spreads out; an empty one must not start paused later.
      if (event.altKey && event.code === 'KeyT' && listRef.current) {
        setExpanded(true);
        listRef.current.focus();
      }
    };
    document.addEventListener('keydown', onKeyDown);
    return () => document.removeEventListener('keydown', onKeyDown);
  }, []);

  // A press that ends anywhere, even off the surface, ends the pause it began;
  // ending off the surface also ends the spread it kept up.
  useEffect(() => {
    if (!pressed) return;
    const release = () => {
      setPressed(false);
      if (!hovered.current) setExpanded(false);
    };
    window.addEventListener('pointerup', release);
    window.addEventListener('pointercancel', release);
    return () => {
      window.removeEventListener('pointerup', release);
      window.removeEventListener('pointercancel', release);
    };
  }, [pressed]);

  const onHeight = useCallback((key: number, height: number) => {
    setHeights((previous) => (previous.get(key) === height ? previous : new Map(previous).set(key, height)));
  }, []);
  const collapse = useCallback(() => setExpanded(false), []);

  if (!layer) return null;
  const slots = stackSlots(toasts, heights, expanded);
  return createPortal(
    <section
      aria-label="Notifications alt+T"
      tabIndex={-1}
      aria-live="polite"
      aria-relevant="additions text"
      aria-atomic="false"
    >
      {toasts.length > 0 && (
        <ol
          ref={listRef}
          tabIndex={-1}
          class="toaster"
          data-expanded={expanded}
          data-multiple={shownCount > 1}
          onPointerEnter={() => {
            hovered.current = true;
            setExpanded(true);
          }}
          onPointerMove={() => setExpanded(true)}
          onPointerLeave={() => {
            hovered.current = false;
            if (!pressed) setExpanded(false);
          }}
          onPointerDown={() => setPressed(true)}
          onKeyDown={(event) => {
            if (event.key !== 'Escape') return;
            // Handled here: an open dialog must not take this Escape as its own.
            event.preventDefault();
            setExpanded(false);
          }}
        >
          {toasts.map((toast) => {
            const slot = slots.get(toast.key);
            return (
              slot && (
                <ToastItem
                  key={toast.key}
                  toast={toast}
                  slot={slot}
                  onHeight={onHeight}
                  onRemove={store.remove}
                  onDragEnd={collapse}
                />
              )
            );
          })}
        </ol>
      )}
    </section>,
    layer,
  );
}
