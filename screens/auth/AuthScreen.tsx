import { Button, Card, KeyIcon, LockIcon, ShieldIcon } from '../../presentation';
import type { ScreenProps } from '../routing/routes';
import { SecureNote } from '../shared/SecureNote';
import '../shared/screen.css';
import { AuthField } from './AuthField';
import './AuthScreen.css';
import { useAuthForm } from './useAuthForm';

/** Route "/auth": one form that creates an account (mode=signup) or signs in. */
export function AuthScreen({ query }: ScreenProps) {
  const form = useAuthForm(query);
  const { signUpMode, busy } = form;

  return (
    <main class="screen screen-background auth-screen" data-testid="auth-screen">
      <div class="auth-screen__column">
        <Card class="entry-card frosted-card-strong shadow-xl">
          <header class="auth-card__header">
            <div class="auth-card__badge brand-gradient-diagonal shadow-lg">
              <ShieldIcon size={32} aria-hidden="true" />
            </div>
            <h1 class="auth-card__title text-2xl font-bold gradient-text">Tolvane Pro</h1>
            <p class="auth-card__subtitle text-sm text-muted">{signUpMode ? 'Create Your Account' : 'Welcome Back'}</p>
          </header>

          <form
            class="auth-card__form"
            onSubmit={(event) => {
              event.preventDefault();
              void form.submit();
            }}
          >
            <AuthField
              captionId="auth-email-caption"
              icon={<KeyIcon size={16} class="auth-card__caption-icon--primary" aria-hidden="true" />}
              caption="Email"
              type="email"
              name="email"
              autoComplete="email"
              placeholder="you@example.com"
              value={form.email}
              onValue={form.setEmail}
            />
            <AuthField
              captionId="auth-password-caption"
              icon={<LockIcon size={16} class="auth-card__caption-icon--secondary" aria-hidden="true" />}
              caption="Password"
              type="password"
              name="password"
              minLength={6}
              autoComplete="current-password"
              placeholder="••••••••"
              value={form.password}
              onValue={form.setPassword}
            />
            <Button type="submit" class="gradient-button brand-gradient" disabled={busy}>
              {busy ? 'Processing...' : signUpMode ? 'Create Account' : 'Sign In'}
            </Button>
          </form>

          <button type="button" class="auth-card__toggle text-sm font-medium transition-colors" onClick={form.toggleMode}>
            {signUpMode ? 'Already have an account? Sign in' : "Don't have an account? Sign up"}
          </button>

          <SecureNote class="auth-card__note text-xs" text="AES-256 encrypted & secure" />
        </Card>
      </div>
    </main>
  );
}
