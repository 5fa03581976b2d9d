import { createContext } from 'preact';
import { useContext } from 'preact/hooks';
import type { BackendClient } from '../backend';

/** The page's one backend client, given to every screen by the root. */
export const BackendContext = createContext<BackendClient | null>(null);

export function useBackend(): BackendClient {
  const client = useContext(BackendContext);
  if (!client) throw new Error('A screen was built outside the backend provider.');
  return client;
}
