import { describe, expect, it } from 'vitest';
import { swipeAxis, swipeDismisses, swipeOffset } from './swipe';

describe('swipe', () => {
  it.each([
    { drag: '10 px slowly', distance: 10, ms: 500, dismisses: false },
    { drag: '25 px slowly', distance: 25, ms: 2000, dismisses: true },
    { drag: 'exactly 20 px', distance: 20, ms: 2000, dismisses: true },
    { drag: '10 px quickly', distance: 10, ms: 50, dismisses: true },
    { drag: '11 px at exactly 0.11 px/ms', distance: 11, ms: 100, dismisses: false },
    { drag: 'no movement', distance: 0, ms: 0, dismisses: false },
  ])('$drag dismisses: $dismisses', ({ distance, ms, dismisses }) => {
    expect(swipeDismisses(distance, ms)).toBe(dismisses);
  });

  it.each([
    { drag: 'right', dx: 30, dy: 5, moves: { x: 30, y: 0 } },
    { drag: 'down', dx: 4, dy: 30, moves: { x: 0, y: 30 } },
    { drag: 'left', dx: -30, dy: 2, moves: { x: 0, y: 0 } },
    { drag: 'up', dx: 2, dy: -30, moves: { x: 0, y: 0 } },
  ])('a drag $drag moves the toast by $moves.x, $moves.y', ({ dx, dy, moves }) => {
    const axis = swipeAxis(dx, dy);
    expect(axis && swipeOffset(axis, dx, dy)).toEqual(moves);
  });
});
