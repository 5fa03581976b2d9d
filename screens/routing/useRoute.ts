import { useLayoutEffect, useState } from 'preact/hooks';
import { currentRoute, watchRoute } from './navigation';
import type { Route } from './route';
import { screenFor } from './routes';

/**
 * The current route, with a path outside the table replaced by "/" in the same
 * history entry, so going back never returns to it.
 */
function settledRoute(): Route {
  const route = currentRoute();
  if (screenFor(route.path)) return route;
  window.history.replaceState(null, '', '#/');
  return currentRoute();
}

/** Follows the window's route; the caller is re-rendered on every change. */
export function useRoute(): Route {
  const [route, setRoute] = useState(settledRoute);
  useLayoutEffect(() => watchRoute(() => setRoute(settledRoute())), []);
  return route;
}
