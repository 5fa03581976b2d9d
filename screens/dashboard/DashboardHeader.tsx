import { Button, LogOutIcon } from '../../presentation';
import { logoPath } from '../welcome/WelcomeScreen';
import './dashboard.css';
import './DashboardScreen.css';

export function DashboardHeader({ onSignOut }: { onSignOut: () => void }) {
  return (
    <header class="dashboard__header">
      <img class="dashboard__logo" src={logoPath} alt="Tolvane Pro" />
      <div class="dashboard__title-row">
        <h1 class="text-lg font-bold gradient-text-wide">Your Wallets</h1>
        <Button variant="outline" size="sm" class="compact-button" onClick={onSignOut}>
          <LogOutIcon />
          Sign Out
        </Button>
      </div>
    </header>
  );
}
