import { useLayoutEffect, useState } from 'preact/hooks';

/** Marks a layer that stays usable and announced while a modal dialog is open. */
export const LIVE_LAYER_ATTRIBUTE = 'data-live-layer';

/**
 * A container of its own at the end of the page body for content laid over
 * everything else (a dialog, the toast surface); null until it is attached.
 */
export function useBodyLayer(live = false): HTMLElement | null {
  const [layer, setLayer] = useState<HTMLElement | null>(null);
  useLayoutEffect(() => {
    const host = document.createElement('div');
    if (live) host.setAttribute(LIVE_LAYER_ATTRIBUTE, '');
    document.body.appendChild(host);
    setLayer(host);
    return () => host.remove();
  }, [live]);
  return layer;
}
