import { useEffect, useState } from 'preact/hooks';
import { logDiagnostic, type BackendClient, type BackendError } from '../../backend';
import { error as errorToast, success } from '../../presentation';
import { useBackend } from '../backendContext';
import { navigate } from '../routing/navigation';

/** Where a confirmation link of a new account leads: this window's dashboard. */
export function confirmationTarget(): string {
  return `${window.location.origin}/#/dashboard`;
}

function showFailure(failure: Pick<BackendError, 'message'> | null | undefined): void {
  errorToast(failure?.message || 'Authentication failed');
}

/** An administrator is a user with exactly one admin role row; a failed lookup means not one. */
async function isAdministrator(client: BackendClient, userId: string): Promise<boolean> {
  const { data, error } = await client.findAdminRole(userId);
  return !error && data !== null;
}

/**
 * The sign-in screen's state and its two requests. The mode is read from the
 * route once, when the screen opens; the fields keep their contents across a
 * change of mode.
 */
export function useAuthForm(query: URLSearchParams) {
  const client = useBackend();
  const [signUpMode, setSignUpMode] = useState(() => query.get('mode') === 'signup');
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [busy, setBusy] = useState(false);

  useEffect(() => {
    // A user who is still signed in goes straight on; a failed read leaves the form.
    client.currentSession().then(({ session }) => {
      if (session) navigate('/dashboard');
    }, () => undefined);
  }, [client]);

  async function signUp(): Promise<void> {
    const { error } = await client.createAccount(email, password, confirmationTarget());
    if (error) return showFailure(error);
    success('Account created! Please sign in.');
    setSignUpMode(false);
  }

  async function signIn(): Promise<void> {
    const { user, error } = await client.signInWithEmail(email, password);
    if (error || !user) return showFailure(error);
    const admin = await isAdministrator(client, user.id);
    success(`Welcome ${admin ? 'Admin' : ''}!`);
    // By now the sign-in's own event has shown the dashboard; this still decides the route.
    navigate(admin ? '/admin' : '/dashboard');
  }

  /** Runs after the platform's form validation has passed. */
  async function submit(): Promise<void> {
    setBusy(true);
    try {
      await (signUpMode ? signUp() : signIn());
    } catch (thrown) {
      // Only a failing auth listener raises here; the user sees the usual failure.
      logDiagnostic('Authentication error:', thrown);
      showFailure(null);
    } finally {
      setBusy(false);
    }
  }

  return {
    signUpMode,
    toggleMode: () => setSignUpMode((current) => !current),
    email,
    setEmail,
    password,
    setPassword,
    busy,
    submit,
  };
}
