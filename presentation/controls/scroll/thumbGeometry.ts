export const MIN_THUMB_SIZE = 18;

export interface ScrollMetrics {
  /** Visible height of the scrolled view. */
  viewport: number;
  /** Full height of its content. */
  content: number;
  /** How far the view is scrolled. */
  offset: number;
  /** Length of the bar the thumb runs in. */
  track: number;
}

export interface Thumb {
  size: number;
  position: number;
}

/** The thumb for the given scroll state, or null when the content fits and no bar is due. */
export function thumbGeometry({ viewport, content, offset, track }: ScrollMetrics): Thumb | null {
  if (content <= viewport || track <= 0) return null;
  const size = Math.min(track, Math.max(MIN_THUMB_SIZE, (viewport / content) * track));
  const maxOffset = content - viewport;
  const progress = Math.min(1, Math.max(0, offset / maxOffset));
  return { size, position: progress * (track - size) };
}

/** Scroll distance that moving the thumb by `delta` pixels stands for. */
export function scrollForThumbDelta(metrics: ScrollMetrics, thumbSize: number, delta: number): number {
  const free = metrics.track - thumbSize;
  return free > 0 ? (delta * (metrics.content - metrics.viewport)) / free : 0;
}
