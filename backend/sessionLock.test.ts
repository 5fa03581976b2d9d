import { describe, expect, it } from 'vitest';
import { SessionLock } from './sessionLock';

describe('SessionLock', () => {
  it('runs holders one at a time in the order they asked, past a failing one', async () => {
    const lock = new SessionLock('lock:sb-x-auth-token');
    const steps: string[] = [];
    let releaseFirst!: () => void;
    const first = lock.run(async () => {
      steps.push('first in');
      await new Promise<void>((resolve) => (releaseFirst = resolve));
      steps.push('first out');
    });
    const failing = lock.run(async () => {
      steps.push('second in');
      throw new Error('second failed');
    });
    const third = lock.run(async () => {
      steps.push('third in');
      return 3;
    });
    await Promise.resolve();
    expect(steps).toEqual(['first in']);
    releaseFirst();
    await first;
    await expect(failing).rejects.toThrow('second failed');
    expect(await third).toBe(3);
    expect(steps).toEqual(['first in', 'first out', 'second in', 'third in']);
  });
});
