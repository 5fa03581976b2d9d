import type { Toast } from './toastStore';

export const VISIBLE_TOASTS = 3;
/** Space between expanded toasts, and the lift of each one behind in the collapsed stack. */
export const TOAST_GAP = 14;

export interface StackSlot {
  /** Place in the stack counting only newer toasts that are not leaving; 0 is the front. */
  index: number;
  /** In front: the shown front toast, or a leaving one that stood there (it slides down). */
  front: boolean;
  /** Fourth and older: transparent and ignoring the pointer. */
  hidden: boolean;
  /** Distance from the bottom when expanded: the heights of the newer toasts plus the gaps. */
  offset: number;
  /** Height to draw, once measured: collapsed toasts behind the front take the front's height. */
  height: number | undefined;
}

/** Where each toast of `toasts` (newest first) stands. */
export function stackSlots(
  toasts: readonly Toast[],
  heights: ReadonlyMap<number, number>,
  expanded: boolean,
): Map<number, StackSlot> {
  const slots = new Map<number, StackSlot>();
  const frontHeight = heights.get(toasts.find((t) => !t.removing)?.key ?? -1);
  let index = 0;
  let offset = 0;
  for (const toast of toasts) {
    const own = heights.get(toast.key);
    const front = index === 0;
    slots.set(toast.key, {
      index,
      front,
      hidden: index >= VISIBLE_TOASTS,
      offset,
      height: expanded || front || toast.removing ? own : frontHeight,
    });
    if (!toast.removing) {
      index += 1;
      offset += (own ?? 0) + TOAST_GAP;
    }
  }
  return slots;
}
