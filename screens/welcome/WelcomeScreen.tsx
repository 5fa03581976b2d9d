import { Button, Card, UserPlusIcon, WalletIcon } from '../../presentation';
import { navigate } from '../routing/navigation';
import { SecureNote } from '../shared/SecureNote';
import '../shared/screen.css';
import './WelcomeScreen.css';

export const logoPath = '/assets/logo-Clw1gNGH.png';

/** Route "/": the product and the two ways on, to a new account or to sign in. */
export function WelcomeScreen() {
  return (
    <main class="screen screen-background welcome-screen" data-testid="welcome-screen">
      <Card class="entry-card frosted-card-strong shadow-xl welcome-card">
        <img class="welcome-card__logo" src={logoPath} alt="Tolvane Pro" />
        <div>
          <h1 class="welcome-card__title text-3xl font-bold gradient-text">Tolvane Pro</h1>
          <p class="welcome-card__tagline text-muted">Your Secure Crypto Wallet</p>
        </div>
        <div class="welcome-card__actions">
          <Button class="welcome-card__action gradient-button brand-gradient" onClick={() => navigate('/auth?mode=signup')}>
            <UserPlusIcon />
            Create New Wallet
          </Button>
          <Button variant="outline" class="welcome-card__action welcome-card__sign-in" onClick={() => navigate('/auth')}>
            <WalletIcon />
            Sign In
          </Button>
        </div>
        <SecureNote class="welcome-card__note text-sm" text="Your keys, your crypto - AES-256 encrypted" />
      </Card>
    </main>
  );
}
