import { Button, Card, Input, KeyIcon, LockIcon, ShieldIcon } from '../../presentation';
import type { ScreenProps } from '../routing/routes';
import { SecureNote } from '../shared/SecureNote';
import '../shared/screen.css';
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
            <div class="auth-card__field">
              {/* Captions name their fields for assistive technology but, unlike a label, take no clicks. */}
              <div id="auth-email-caption" class="auth-card__caption text-sm font-medium">
                <KeyIcon size={16} class="auth-card__caption-icon--primary" aria-hidden="true" />
                Email
              </div>
              <Input
                class="auth-card__input"
                type="email"
                name="email"
                required
                autoComplete="email"
                placeholder="you@example.com"
                aria-labelledby="auth-email-caption"
                value={form.email}
                onInput={(event) => form.setEmail(event.currentTarget.value)}
              />
            </div>
            <div class="auth-card__field">
              <div id="auth-password-caption" class="auth-card__caption text-sm font-medium">
                <LockIcon size={16} class="auth-card__caption-icon--secondary" aria-hidden="true" />
                Password
              </div>
              <Input
                class="auth-card__input"
                type="password"
                name="password"
                required
                minLength={6}
                autoComplete="current-password"
                placeholder="••••••••"
                aria-labelledby="auth-password-caption"
                value={form.password}
                onInput={(event) => form.setPassword(event.currentTarget.value)}
              />
            </div>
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
