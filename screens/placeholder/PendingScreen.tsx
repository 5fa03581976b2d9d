import '../shared/screen.css';
import { logoPath } from '../welcome/WelcomeScreen';
import './PendingScreen.css';

/** Stands in for a signed-in screen that is not built yet: the logo and the screen's title. */
export function PendingScreen({ name, title }: { name: string; title: string }) {
  return (
    <main class="screen screen-background pending-screen" data-testid={`${name}-screen`}>
      <img class="pending-screen__logo" src={logoPath} alt="Tolvane Pro" />
      <h1 class="text-lg font-bold gradient-text-wide">{title}</h1>
    </main>
  );
}
