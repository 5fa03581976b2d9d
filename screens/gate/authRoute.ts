import type { AuthEvent, Session } from '../../backend';

/**
 * Where an auth event takes the user: a sign-in that carries a session leads to
 * the dashboard, a sign-out to the welcome screen; every other event stays put.
 */
export function routeAfterAuthEvent(event: AuthEvent, session: Session | null): string | null {
  if (event === 'SIGNED_IN' && session) return '/dashboard';
  if (event === 'SIGNED_OUT') return '/';
  return null;
}
