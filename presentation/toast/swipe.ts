/** A drag at least this long dismisses a toast. */
export const SWIPE_DISTANCE_PX = 20;
/** A drag faster than this (px per ms) dismisses a toast however short. */
export const SWIPE_VELOCITY = 0.11;

export type SwipeAxis = 'x' | 'y';

/**
 * The toast's displacement for a drag of (dx, dy) locked to `axis`: it follows
 * the pointer towards the corner (right, down) only, never up or left.
 */
export function swipeOffset(axis: SwipeAxis, dx: number, dy: number): { x: number; y: number } {
  return axis === 'x' ? { x: Math.max(0, dx), y: 0 } : { x: 0, y: Math.max(0, dy) };
}

/** The axis a drag follows from its first clear movement, or null while it is still unclear. */
export function swipeAxis(dx: number, dy: number): SwipeAxis | null {
  if (Math.abs(dx) <= 1 && Math.abs(dy) <= 1) return null;
  return Math.abs(dx) > Math.abs(dy) ? 'x' : 'y';
}

/** Whether a drag of `distance` px towards the corner over `elapsedMs` dismisses the toast. */
export function swipeDismisses(distance: number, elapsedMs: number): boolean {
  if (distance <= 0) return false;
  return distance >= SWIPE_DISTANCE_PX || distance / Math.max(elapsedMs, 1) > SWIPE_VELOCITY;
}
