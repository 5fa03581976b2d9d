import { logDiagnostic } from './diagnosticLog';
import type { AuthEvent, AuthListener, AuthSubscription, Session } from './records';

interface Entry {
  listener: AuthListener;
}

/** A new subscription, with a way to send an event to its listener alone. */
export interface Subscriber {
  subscription: AuthSubscription;
  sendToThis(event: AuthEvent, session: Session | null): Promise<void>;
}

/** The listeners of auth events, called in the order they subscribed. */
export class AuthEvents {
  private entries: Entry[] = [];

  add(listener: AuthListener): Subscriber {
    const entry: Entry = { listener };
    this.entries.push(entry);
    return {
      subscription: {
        unsubscribe: () => {
          this.entries = this.entries.filter((candidate) => candidate !== entry);
        },
      },
      sendToThis: (event, session) => callEach(this.entries.includes(entry) ? [entry] : [], event, session),
    };
  }

  /**
   * Calls every listener and waits for each. One failing does not keep the others from
   * their turn; after all have run the first failure is raised to the sender.
   */
  send(event: AuthEvent, session: Session | null): Promise<void> {
    return callEach([...this.entries], event, session);
  }
}

async function callEach(entries: Entry[], event: AuthEvent, session: Session | null): Promise<void> {
  let firstFailure: { thrown: unknown } | null = null;
  for (const { listener } of entries) {
    try {
      await listener(event, session);
    } catch (thrown) {
      logDiagnostic('Auth event listener error:', thrown);
      firstFailure ??= { thrown };
    }
  }
  if (firstFailure) throw firstFailure.thrown;
}
