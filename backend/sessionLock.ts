/**
 * One exclusive lock for every read and change of the stored session. Holders run one after
 * the other in the order they asked; a failing holder passes the lock on all the same.
 */
export class SessionLock {
  private tail: Promise<void> = Promise.resolve();

  constructor(readonly name: string) {}

  run<T>(work: () => Promise<T>): Promise<T> {
    const result = this.tail.then(work);
    this.tail = result.then(
      () => undefined,
      () => undefined,
    );
    return result;
  }
}
