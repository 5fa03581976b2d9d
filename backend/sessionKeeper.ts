import { isSessionMissing, sessionMissing } from './authFailure';
import { AuthEvents } from './authEvents';
import type { AuthRequests } from './authRequests';
import { logDiagnostic } from './diagnosticLog';
import type { BackendError, Session, User } from './records';
import { Renewal, type SessionOutcome } from './renewal';
import { SessionLock } from './sessionLock';
import { msUntilExpiry, SessionStore } from './sessionStore';

/** A session this close to expiry is renewed before it is used. */
const renewWithinMs = 90_000;
export const tickMs = 30_000;
/** The ticker renews once this many ticks or fewer are left before expiry. */
const renewAtTicksLeft = 3;

export const tickFailureContext = 'Auto refresh tick failed with error. This is likely a transient error.';

/**
 * The session side of the client: reads, renews and drops the stored session and sends the
 * auth events. Methods marked "holds the lock" expect the caller to hold the session lock.
 */
export class SessionKeeper {
  readonly events = new AuthEvents();
  readonly lock: SessionLock;
  private readonly renewal: Renewal;

  constructor(
    private readonly requests: AuthRequests,
    private readonly store: SessionStore,
    lockName: string,
  ) {
    this.lock = new SessionLock(lockName);
    this.renewal = new Renewal(requests, store, this.events, () => this.drop());
  }

  /** Stores a session that a sign-in or sign-up produced and announces it. */
  async signedIn(session: Session): Promise<void> {
    this.store.write(session);
    await this.events.send('SIGNED_IN', session);
  }

  /** Deletes the stored session, then tells the listeners. */
  async drop(): Promise<void> {
    this.store.remove();
    await this.events.send('SIGNED_OUT', null);
  }

  /** The session in force, renewed first when it is about to expire. Holds the lock. */
  async readCurrent(): Promise<SessionOutcome> {
    const stored = this.store.read();
    if (stored.kind === 'none') return { session: null, error: null };
    if (stored.kind === 'invalid') {
      await this.drop();
      return { session: null, error: null };
    }
    if (msUntilExpiry(stored.session, Date.now()) < renewWithinMs) {
      return this.renewal.renew(stored.session.refresh_token);
    }
    return { session: stored.session, error: null };
  }

  /** Resumes the stored session at start-up and on each return to visibility. Holds the lock. */
  async restore(): Promise<void> {
    const stored = this.store.read();
    if (stored.kind === 'none') return;
    if (stored.kind === 'invalid') {
      await this.drop();
      return;
    }
    if (msUntilExpiry(stored.session, Date.now()) < renewWithinMs) {
      const { error } = await this.renewal.renew(stored.session.refresh_token);
      if (error) logDiagnostic('Session restore error:', error);
      return;
    }
    await this.events.send('SIGNED_IN', stored.session);
  }

  /** One tick of the refresh ticker; takes the lock itself and never raises. */
  async tick(): Promise<void> {
    try {
      await this.lock.run(async () => {
        const began = Date.now();
        const { session, error } = await this.readCurrent();
        if (error) throw error;
        if (!session?.refresh_token || !session.expires_at) return;
        if (Math.floor(msUntilExpiry(session, began) / tickMs) <= renewAtTicksLeft) {
          const renewed = await this.renewal.renew(session.refresh_token);
          if (renewed.error) throw renewed.error;
        }
      });
    } catch (thrown) {
      logDiagnostic(tickFailureContext, thrown);
    }
  }

  /** Asks the service for the signed-in user. Holds the lock. */
  async fetchUser(): Promise<{ user: User | null; error: BackendError | null }> {
    const { session, error } = await this.readCurrent();
    if (error) return { user: null, error };
    if (!session) return { user: null, error: sessionMissing() };
    const answer = await this.requests.fetchUser(session.access_token);
    if (answer.error && isSessionMissing(answer.error)) await this.drop();
    return answer;
  }

  /** Ends the session on the service and here. Holds the lock. */
  async endSession(): Promise<{ error: BackendError | null }> {
    const { session, error } = await this.readCurrent();
    if (error) return { error };
    if (session) {
      const failure = await this.requests.logout(session.access_token);
      if (failure && !meansSignedOut(failure)) return { error: failure };
    }
    await this.drop();
    return { error: null };
  }
}

/**
 * Whether a failed logout still leaves nothing to end on the service: it refused the token
 * with an ordinary error (401, 403, 404), or it says the session no longer exists, which is
 * what a device sees after a global sign-out elsewhere. Keeping the session then would leave
 * the user unable to sign out.
 */
function meansSignedOut(failure: BackendError): boolean {
  if (isSessionMissing(failure)) return true;
  return [401, 403, 404].includes(failure.status) && failure.code !== 'weak_password';
}
