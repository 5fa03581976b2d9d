/** A route as the window's address fragment holds it: "#/auth?mode=signup". */
export interface Route {
  /** Lower case, with one leading "/" and no trailing "/" (the root stays "/"). */
  path: string;
  /** The part after "?"; it plays no part in choosing the screen. */
  query: URLSearchParams;
}

/**
 * Reads a fragment as a route. Paths are compared whole and without regard to
 * case, and any number of trailing "/" is accepted, so the path is normalised
 * here once: "#DASHBOARD//" and "#/dashboard" are the same route.
 */
export function parseFragment(fragment: string): Route {
  const text = fragment.startsWith('#') ? fragment.slice(1) : fragment;
  const queryAt = text.indexOf('?');
  const rawPath = queryAt < 0 ? text : text.slice(0, queryAt);
  const query = new URLSearchParams(queryAt < 0 ? '' : text.slice(queryAt + 1));
  const rooted = rawPath.startsWith('/') ? rawPath : `/${rawPath}`;
  return { path: rooted.replace(/\/+$/, '').toLowerCase() || '/', query };
}
