import type { ComponentType } from 'preact';
import { AuthScreen } from '../auth/AuthScreen';
import { PendingScreen } from '../placeholder/PendingScreen';
import { WelcomeScreen } from '../welcome/WelcomeScreen';

export interface ScreenProps {
  /** The route's query as it was when the screen opened. */
  query: URLSearchParams;
}

const DashboardScreen = () => <PendingScreen name="dashboard" title="Your Wallets" />;
const WalletGenerator = () => <PendingScreen name="generator" title="Generate Wallet" />;

/** The page's routes: normalised path → the screen shown for it. */
const routes = new Map<string, ComponentType<ScreenProps>>([
  ['/', WelcomeScreen],
  ['/auth', AuthScreen],
  ['/dashboard', DashboardScreen],
  ['/generate', WalletGenerator],
]);

/** The screen of a normalised path; none for a path outside the table. */
export function screenFor(path: string): ComponentType<ScreenProps> | undefined {
  return routes.get(path);
}
