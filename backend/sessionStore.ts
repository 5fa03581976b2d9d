import { isRecord } from './backendError';
import type { Session } from './records';

export type StoredSession = { kind: 'none' } | { kind: 'invalid' } | { kind: 'session'; session: Session };

/**
 * The one storage entry holding the session as JSON. Nothing is cached: every read parses the
 * entry afresh, so the entry is the only truth about whether the user is signed in.
 */
export class SessionStore {
  constructor(
    private readonly storage: Storage,
    readonly key: string,
  ) {}

  read(): StoredSession {
    const text = this.storage.getItem(this.key);
    if (text === null) return { kind: 'none' };
    let value: unknown;
    try {
      value = JSON.parse(text);
    } catch {
      return { kind: 'invalid' };
    }
    return isStoredSession(value) ? { kind: 'session', session: value } : { kind: 'invalid' };
  }

  write(session: Session): void {
    this.storage.setItem(this.key, JSON.stringify(session));
  }

  remove(): void {
    this.storage.removeItem(this.key);
  }
}

// A value missing any of these cannot be used or renewed. The types are checked too: an
// `expires_at` that is not a number would make the session look valid forever.
function isStoredSession(value: unknown): value is Session {
  return (
    isRecord(value) &&
    typeof value.access_token === 'string' &&
    typeof value.refresh_token === 'string' &&
    typeof value.expires_at === 'number' &&
    Number.isFinite(value.expires_at)
  );
}

/** Milliseconds until the session's access token expires, measured from `now`. */
export function msUntilExpiry(session: Session, now: number): number {
  return session.expires_at * 1000 - now;
}
