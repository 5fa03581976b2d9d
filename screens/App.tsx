import type { BackendClient } from '../backend';
import { Toaster } from '../presentation';
import { BackendContext } from './backendContext';
import { SessionGate } from './gate/SessionGate';

/** The page's root: the toast surface, present at all times, beside the session gate. */
export function App({ client }: { client: BackendClient }) {
  return (
    <BackendContext.Provider value={client}>
      <Toaster />
      <SessionGate client={client} />
    </BackendContext.Provider>
  );
}
