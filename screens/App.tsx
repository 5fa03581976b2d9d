import { StartupSpinner } from './StartupSpinner';

/** The page's root. The session gate and routes take the spinner's place once they exist. */
export function App() {
  return <StartupSpinner />;
}
