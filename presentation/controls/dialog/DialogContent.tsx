import type { HTMLAttributes } from 'preact';
import { createPortal } from 'preact/compat';
import { useLayoutEffect, useRef } from 'preact/hooks';
import { cx } from '../../classNames';
import { CrossIcon } from '../../icons';
import { useBodyLayer } from '../../layer';
import { useDialog } from './dialogContext';
import { DialogOverlay } from './DialogOverlay';
import { hideOthers, isInLiveLayer, lockScroll, tabbables } from './modal';

export interface DialogContentProps extends Omit<HTMLAttributes<HTMLDivElement>, 'class' | 'className'> {
  class?: string;
}

/** Keeps Tab and Shift+Tab inside `panel`, wrapping at both ends. */
function trapTab(event: KeyboardEvent, panel: HTMLElement) {
  const stops = tabbables(panel);
  const first = stops[0];
  const last = stops[stops.length - 1];
  const active = document.activeElement;
  if (!first || !last) {
    event.preventDefault();
    panel.focus();
    return;
  }
  const inside = active instanceof Node && panel.contains(active);
  if (event.shiftKey && (!inside || active === first || active === panel)) {
    event.preventDefault();
    last.focus();
  } else if (!event.shiftKey && (!inside || active === last)) {
    event.preventDefault();
    first.focus();
  }
}

/**
 * The panel of an open dialog with its backdrop, laid over the page in a layer
 * of its own. While it exists the page behind is inert, hidden from assistive
 * technology and does not scroll, and keyboard focus stays in the panel.
 */
export function DialogContent({ class: className, children, ...rest }: DialogContentProps) {
  const dialog = useDialog();
  const requestClose = useRef(dialog.onOpenChange);
  requestClose.current = dialog.onOpenChange;
  const layer = useBodyLayer();
  const panelRef = useRef<HTMLDivElement>(null);

  useLayoutEffect(() => {
    const panel = panelRef.current;
    if (!layer || !panel) return;
    const returnFocusTo = document.activeElement;
    const showOthers = hideOthers(layer);
    const unlockScroll = lockScroll();
    (tabbables(panel)[0] ?? panel).focus();

    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'Tab') trapTab(event, panel);
      // A layer that handled Escape itself (the toast stack) marks it as done.
      else if (event.key === 'Escape' && !event.defaultPrevented) {
        event.preventDefault();
        requestClose.current(false);
      }
    };
    const onFocusIn = (event: FocusEvent) => {
      const target = event.target as Node | null;
      if (target && !panel.contains(target) && !isInLiveLayer(target)) {
        (tabbables(panel)[0] ?? panel).focus();
      }
    };
    document.addEventListener('keydown', onKeyDown);
    document.addEventListener('focusin', onFocusIn);
    return () => {
      document.removeEventListener('keydown', onKeyDown);
      document.removeEventListener('focusin', onFocusIn);
      unlockScroll();
      showOthers();
      if (returnFocusTo instanceof HTMLElement && returnFocusTo.isConnected) returnFocusTo.focus();
    };
  }, [layer]);

  if (!layer) return null;
  return createPortal(
    <>
      <DialogOverlay
        onPointerDown={(event) => {
          if (event.button !== 0 || event.ctrlKey) return;
          // Without this the press's own mousedown, arriving once the overlay is gone,
          // would take focus back off the control it has just returned to.
          event.preventDefault();
          requestClose.current(false);
        }}
        // Keeps focus in the panel when the owner chooses to stay open.
        onMouseDown={(event) => event.preventDefault()}
      />
      <div
        ref={panelRef}
        role="dialog"
        aria-modal="true"
        aria-labelledby={dialog.titleId}
        aria-describedby={dialog.descriptionId}
        tabIndex={-1}
        data-state="open"
        class={cx('dialog-content', className)}
        {...rest}
      >
        {children}
        <button type="button" class="dialog__close" onClick={() => requestClose.current(false)}>
          <CrossIcon />
          <span class="sr-only">Close</span>
        </button>
      </div>
    </>,
    layer,
  );
}
