import { isRefusal } from './authFailure';
import type { AuthEvents } from './authEvents';
import type { AuthRequests } from './authRequests';
import type { BackendError, Session } from './records';
import type { SessionStore } from './sessionStore';

export interface SessionOutcome {
  session: Session | null;
  error: BackendError | null;
}

const firstPauseMs = 200;
const giveUpAfterMs = 30_000;

/** Exchanges the refresh token for a new session; at most one exchange runs at a time. */
export class Renewal {
  private running: Promise<SessionOutcome> | null = null;

  constructor(
    private readonly requests: AuthRequests,
    private readonly store: SessionStore,
    private readonly events: AuthEvents,
    private readonly dropSession: () => Promise<void>,
  ) {}

  /** Callers arriving while an exchange runs share its outcome. */
  renew(refreshToken: string): Promise<SessionOutcome> {
    if (!this.running) {
      this.running = this.attempt(refreshToken).finally(() => {
        this.running = null;
      });
    }
    return this.running;
  }

  private async attempt(refreshToken: string): Promise<SessionOutcome> {
    const started = Date.now();
    for (let attempt = 0; ; attempt += 1) {
      if (attempt > 0) await pause(firstPauseMs * 2 ** (attempt - 1));
      const { session, error } = await this.requests.renew(refreshToken);
      if (session) {
        this.store.write(session);
        await this.events.send('TOKEN_REFRESHED', session);
        return { session, error: null };
      }
      const nextPause = firstPauseMs * 2 ** attempt;
      if (error.retryable && Date.now() - started + nextPause < giveUpAfterMs) continue;
      // An unreachable or troubled service leaves the session stored so a later read can try again.
      if (isRefusal(error)) await this.dropSession();
      return { session: null, error };
    }
  }
}

function pause(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}
