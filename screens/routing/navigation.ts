import { parseFragment, type Route } from './route';

const listeners = new Set<() => void>();

function notify(): void {
  for (const listener of [...listeners]) listener();
}

/** The route of the window's address as it is now. */
export function currentRoute(): Route {
  return parseFragment(window.location.hash);
}

/**
 * Makes `target` ("/auth?mode=signup") the current route with a new history
 * entry. It is a plain function, not tied to any screen, so a navigation that a
 * screen issues after it has been replaced still takes effect. The entry is
 * pushed even when the fragment is unchanged, as every navigation adds one.
 */
export function navigate(target: string): void {
  window.history.pushState(null, '', `#${target}`);
  notify();
}

/**
 * Calls `listener` after every change of route: our own navigations, a fragment
 * set directly, and moves through the history. Returns the way to stop.
 */
export function watchRoute(listener: () => void): () => void {
  listeners.add(listener);
  window.addEventListener('hashchange', listener);
  window.addEventListener('popstate', listener);
  return () => {
    listeners.delete(listener);
    window.removeEventListener('hashchange', listener);
    window.removeEventListener('popstate', listener);
  };
}
