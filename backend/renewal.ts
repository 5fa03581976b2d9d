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
      const replacement = this.replacedSince(refreshToken);
      if (replacement) return { session: replacement, error: null };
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

  /**
   * A sign-in runs without the session lock, so it may store a new session while an
   * exchange for the old one is under way. That newer session wins: writing the renewed old
   * one, or dropping the store on a refusal, would throw away the user's fresh sign-in.
   */
  private replacedSince(refreshToken: string): Session | null {
    const stored = this.store.read();
    return stored.kind === 'session' && stored.session.refresh_token !== refreshToken ? stored.session : null;
  }
}

function pause(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}
