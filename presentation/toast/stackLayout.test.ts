import { describe, expect, it } from 'vitest';
import { stackSlots, TOAST_GAP } from './stackLayout';
import type { Toast } from './toastStore';

const toast = (key: number, removing = false): Toast => ({ key, id: key, kind: 'success', text: `t${key}`, removing });

describe('stackSlots', () => {
  const heights = new Map([
    [5, 50],
    [4, 70],
    [3, 50],
    [2, 60],
    [1, 50],
  ]);

  it('shows the three newest and hides the rest', () => {
    const slots = stackSlots([toast(4), toast(3), toast(2), toast(1)], heights, false);
    expect([4, 3, 2, 1].map((k) => slots.get(k)?.hidden)).toEqual([false, false, false, true]);
    expect(slots.get(4)?.front).toBe(true);
  });

  it('gives collapsed toasts behind the front its height, and expanded ones their own', () => {
    const list = [toast(4), toast(3), toast(2)];
    expect([4, 3, 2].map((k) => stackSlots(list, heights, false).get(k)?.height)).toEqual([70, 70, 70]);
    expect([4, 3, 2].map((k) => stackSlots(list, heights, true).get(k)?.height)).toEqual([70, 50, 60]);
  });

  it('stacks expanded toasts on the heights of the newer ones and the gaps', () => {
    const slots = stackSlots([toast(4), toast(3), toast(2)], heights, true);
    expect([4, 3, 2].map((k) => slots.get(k)?.offset)).toEqual([0, 70 + TOAST_GAP, 70 + 50 + 2 * TOAST_GAP]);
  });

  it('closes the stack up behind a leaving toast, bringing the fourth into view', () => {
    const slots = stackSlots([toast(5, true), toast(4), toast(3), toast(2), toast(1)], heights, false);
    expect([5, 4, 3, 2, 1].map((k) => slots.get(k)?.index)).toEqual([0, 0, 1, 2, 3]);
    expect(slots.get(2)?.hidden).toBe(false);
    expect(slots.get(1)?.hidden).toBe(true);
    // The leaving toast stood in front and slides down at its own height.
    expect(slots.get(5)).toMatchObject({ front: true, height: 50 });
  });
});
