// Page-level effects of a modal layer: what it hides, what it locks, where
// focus may go. Each setter returns the function that undoes exactly its change.
import { LIVE_LAYER_ATTRIBUTE } from '../../layer';

const TABBABLE = [
  'a[href]',
  'button:not([disabled])',
  'input:not([disabled]):not([type="hidden"])',
  'select:not([disabled])',
  'textarea:not([disabled])',
  '[contenteditable="true"]',
  '[tabindex]',
].join(',');

/** The elements inside `root` that Tab can reach, in document order. */
export function tabbables(root: HTMLElement): HTMLElement[] {
  return Array.from(root.querySelectorAll<HTMLElement>(TABBABLE)).filter(
    (el) => el.tabIndex >= 0 && !el.closest('[hidden],[inert]') && getComputedStyle(el).visibility !== 'hidden',
  );
}

export function isInLiveLayer(node: Node | null): boolean {
  return node instanceof Element && node.closest(`[${LIVE_LAYER_ATTRIBUTE}]`) !== null;
}

/**
 * Makes every other top-level part of the page inert and hidden from assistive
 * technology, except live layers; leaves parts that were already hidden alone.
 */
export function hideOthers(keep: Element): () => void {
  const hidden: Array<[Element, string | null]> = [];
  for (const el of Array.from(document.body.children)) {
    if (el === keep || el.hasAttribute(LIVE_LAYER_ATTRIBUTE) || el.hasAttribute('inert')) continue;
    if (el.tagName === 'SCRIPT' || el.tagName === 'STYLE') continue;
    hidden.push([el, el.getAttribute('aria-hidden')]);
    el.setAttribute('inert', '');
    el.setAttribute('aria-hidden', 'true');
  }
  return () => {
    for (const [el, ariaHidden] of hidden) {
      el.removeAttribute('inert');
      if (ariaHidden === null) el.removeAttribute('aria-hidden');
      else el.setAttribute('aria-hidden', ariaHidden);
    }
  };
}

/** Stops the page behind from scrolling. */
export function lockScroll(): () => void {
  const { style } = document.body;
  const previous = style.overflow;
  style.overflow = 'hidden';
  return () => {
    style.overflow = previous;
  };
}
