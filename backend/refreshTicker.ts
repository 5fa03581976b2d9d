import { tickMs } from './sessionKeeper';

/** What the client needs of the page: whether it is shown, and word when that changes. */
export interface PageVisibility {
  readonly visibilityState: DocumentVisibilityState;
  addEventListener(type: 'visibilitychange', listener: () => void): void;
}

/** The 30-second refresh timer; each start runs one tick at once and begins a fresh period. */
export class RefreshTicker {
  private timer: ReturnType<typeof setInterval> | null = null;

  constructor(private readonly tick: () => Promise<void>) {}

  start(): void {
    this.stop();
    this.timer = setInterval(() => void this.tick(), tickMs);
    void this.tick();
  }

  stop(): void {
    if (this.timer !== null) clearInterval(this.timer);
    this.timer = null;
  }
}
