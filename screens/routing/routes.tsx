import type { ComponentType } from 'preact';
import { AuthScreen } from '../auth/AuthScreen';
import { DashboardScreen } from '../dashboard/DashboardScreen';
import { GenerateScreen } from '../dashboard/GenerateScreen';
import { WelcomeScreen } from '../welcome/WelcomeScreen';

export interface ScreenProps {
  /** The route's query as it was when the screen opened. */
  query: URLSearchParams;
}

/** The page's routes: normalised path → the screen shown for it. */
const routes = new Map<string, ComponentType<ScreenProps>>([
  ['/', WelcomeScreen],
  ['/auth', AuthScreen],
  ['/dashboard', DashboardScreen],
  ['/generate', GenerateScreen],
]);

/** The screen of a normalised path; none for a path outside the table. */
export function screenFor(path: string): ComponentType<ScreenProps> | undefined {
  return routes.get(path);
}
