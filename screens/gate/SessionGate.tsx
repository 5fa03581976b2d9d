import { useLayoutEffect, useState } from 'preact/hooks';
import type { BackendClient } from '../../backend';
import { StartupSpinner } from '../StartupSpinner';
import { navigate } from '../routing/navigation';
import { screenFor } from '../routing/routes';
import { useRoute } from '../routing/useRoute';
import { routeAfterAuthEvent } from './authRoute';

export type SessionSource = Pick<BackendClient, 'currentSession' | 'subscribeAuthEvents'>;

/**
 * Shows the start-up spinner until the stored session has been read, then the
 * screen of the current route, and moves the route as the user signs in or out.
 */
export function SessionGate({ client }: { client: SessionSource }) {
  const [sessionRead, setSessionRead] = useState(false);
  const route = useRoute();

  // A layout effect runs within the first render, so the listener is in place
  // before the client's start-up restore can announce a stored session.
  useLayoutEffect(() => {
    const done = () => setSessionRead(true);
    // Whatever the answer holds, an error included, the screens may now show.
    client.currentSession().then(done, done);
    // The listener only navigates: the client holds its session lock while it
    // sends events, so waiting here for another operation would never end.
    const subscription = client.subscribeAuthEvents((event, session) => {
      const target = routeAfterAuthEvent(event, session);
      if (target) navigate(target);
    });
    return () => subscription.unsubscribe();
  }, [client]);

  if (!sessionRead) return <StartupSpinner />;
  const Screen = screenFor(route.path);
  // Keyed by path: a new query alone keeps the screen and its state.
  return Screen ? <Screen key={route.path} query={route.query} /> : null;
}
