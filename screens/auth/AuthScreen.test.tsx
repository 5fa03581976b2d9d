import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { BackendClient } from '../../backend';
import {
  FakePage,
  FakeService,
  heldAnswer,
  makeSession,
  settle,
  startClient,
  storeSession,
  type Answer,
} from '../../backend/testing/fakeService';
import { click, mount, query } from '../../presentation/testing/mount';
import { toastStore } from '../../presentation/toast/toast';
import { BackendContext } from '../backendContext';
import { AuthScreen } from './AuthScreen';

const user = { id: 'u-7', email: 'ada@example.com' };
const signedIn = { json: { ...makeSession(3600, 'signin'), user } };

let service: FakeService;
let client: BackendClient;

beforeEach(() => {
  localStorage.clear();
  window.history.replaceState(null, '', '#/auth');
  service = new FakeService();
  // A hidden page keeps the client's refresh ticker from starting.
  client = startClient(service, new FakePage('hidden'));
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});

afterEach(() => {
  for (const toast of toastStore.toasts()) toastStore.dismiss(toast.id);
  vi.restoreAllMocks();
  expect(service.unexpected).toEqual([]);
});

async function open(mode?: string) {
  const queryText = mode === undefined ? '' : `mode=${mode}`;
  const container = mount(
    <BackendContext.Provider value={client}>
      <AuthScreen query={new URLSearchParams(queryText)} />
    </BackendContext.Provider>,
  );
  await act(settle);
  const fields = {
    email: query<HTMLInputElement>('input[type=email]', container),
    password: query<HTMLInputElement>('input[type=password]', container),
    submit: query<HTMLButtonElement>('button[type=submit]', container),
    toggle: query<HTMLButtonElement>('button[type=button]', container),
  };
  return { container, ...fields };
}

type Screen = Awaited<ReturnType<typeof open>>;

function type(field: HTMLInputElement, text: string) {
  act(() => {
    field.value = text;
    field.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

async function submitWith(screen: Screen, email: string, password: string) {
  type(screen.email, email);
  type(screen.password, password);
  click(screen.submit);
  await act(settle);
}

function texts(screen: Screen) {
  return [screen.container.querySelector('p')?.textContent, screen.submit.textContent, screen.toggle.textContent];
}

const shownToasts = () => toastStore.toasts().filter((t) => !t.removing).map((t) => `${t.kind}: ${t.text}`);
const signUpTexts = ['Create Your Account', 'Create Account', 'Already have an account? Sign in'];
const signInTexts = ['Welcome Back', 'Sign In', "Don't have an account? Sign up"];

describe('AuthScreen', () => {
  it.each([
    ['signup', signUpTexts],
    ['SignUp', signInTexts],
    ['', signInTexts],
    [undefined, signInTexts],
  ])('opens with mode=%j in the mode only the exact value "signup" selects', async (mode, expected) => {
    expect(texts(await open(mode))).toEqual(expected);
  });

  it('flips the mode and its texts with the toggle, keeping both fields', async () => {
    const screen = await open('signup');
    type(screen.email, 'ada@example.com');
    type(screen.password, 'secret1');
    click(screen.toggle);
    expect(texts(screen)).toEqual(signInTexts);
    expect([screen.email.value, screen.password.value]).toEqual(['ada@example.com', 'secret1']);
  });

  it('creates the account with the trimmed e-mail and the dashboard as confirmation target, then asks to sign in', async () => {
    service.on('POST', 'auth/v1/signup', { json: { id: 'u-9', email: 'ada@example.com' } });
    const screen = await open('signup');
    await submitWith(screen, '  ada@example.com \t', 'secret1');

    const [request] = service.requestsTo('POST', 'auth/v1/signup');
    expect(JSON.parse(request!.body!)).toMatchObject({ email: 'ada@example.com', password: 'secret1' });
    expect(new URL(request!.target, 'http://x/').searchParams.get('redirect_to')).toBe(
      `${window.location.origin}/#/dashboard`,
    );
    expect(shownToasts()).toEqual(['success: Account created! Please sign in.']);
    expect(texts(screen)).toEqual(signInTexts);
    expect([screen.email.value, screen.password.value]).toEqual(['ada@example.com', 'secret1']);
    expect(screen.submit.disabled).toBe(false);
  });

  it.each<[string, Answer, string]>([
    ['no role row', { json: [] }, 'Welcome !'],
    ['an admin row', { json: [{ role: 'admin' }] }, 'Welcome Admin!'],
    ['two admin rows', { json: [{ role: 'admin' }, { role: 'admin' }] }, 'Welcome !'],
    ['a failed lookup', { status: 500, json: { message: 'boom' } }, 'Welcome !'],
  ])('signs in and greets a user with %s accordingly', async (_, roleAnswer, greeting) => {
    service.on('POST', 'auth/v1/token', signedIn).on('GET', 'rest/v1/user_roles', roleAnswer);
    const screen = await open();
    await submitWith(screen, 'ada@example.com', 'secret1');

    expect(service.requestsTo('GET', 'rest/v1/user_roles')[0]!.target).toContain('user_id=eq.u-7');
    expect(shownToasts()).toEqual([`success: ${greeting}`]);
    expect(window.location.hash).toBe(greeting === 'Welcome Admin!' ? '#/admin' : '#/dashboard');
  });

  it.each<[string, Answer, string]>([
    ['refused with the service message', { status: 400, json: { code: 'invalid_credentials', msg: 'Invalid login credentials' } }, 'Invalid login credentials'],
    ['unreachable', 'unreachable', 'fetch failed'],
  ])('shows a sign-in %s and keeps mode, fields and route', async (_, answer, message) => {
    service.on('POST', 'auth/v1/token', answer);
    const screen = await open();
    await submitWith(screen, 'ada@example.com', 'wrong-1');

    expect(shownToasts()).toHaveLength(1);
    expect(shownToasts()[0]).toMatch(new RegExp(`^error: .*${message}`));
    expect(texts(screen)).toEqual(signInTexts);
    expect([screen.email.value, screen.password.value]).toEqual(['ada@example.com', 'wrong-1']);
    expect(window.location.hash).toBe('#/auth');
    expect(screen.submit.disabled).toBe(false);
  });

  it('falls back to "Authentication failed" when a failure has no message', async () => {
    vi.spyOn(client, 'createAccount').mockResolvedValue({
      user: null,
      session: null,
      error: { message: '', status: 500, code: '', details: '', hint: '' },
    });
    const screen = await open('signup');
    await submitWith(screen, 'ada@example.com', 'secret1');
    expect(shownToasts()).toEqual(['error: Authentication failed']);
    expect(texts(screen)).toEqual(signUpTexts);
  });

  it('disables only the submit button while busy, and a successful sign-up overrides a toggle made meanwhile', async () => {
    const held = heldAnswer({ json: { id: 'u-9' } });
    service.on('POST', 'auth/v1/signup', held.answer);
    const screen = await open('signup');
    await submitWith(screen, 'ada@example.com', 'secret1');

    expect(screen.submit.disabled).toBe(true);
    expect(screen.submit.textContent).toBe('Processing...');
    expect([screen.email.disabled, screen.password.disabled, screen.toggle.disabled]).toEqual([false, false, false]);
    click(screen.toggle);
    click(screen.toggle);
    click(screen.toggle);
    expect(texts(screen)[0]).toBe('Welcome Back');

    click(screen.submit);
    held.release();
    await act(settle);
    expect(service.requestsTo('POST', 'auth/v1/signup')).toHaveLength(1);
    expect(texts(screen)).toEqual(signInTexts);
    expect(screen.submit.disabled).toBe(false);
  });

  it('goes on to the dashboard without a toast when opened with a stored session', async () => {
    storeSession(makeSession(3600, 'stored'));
    client = startClient(service, new FakePage('hidden'));
    await open();
    expect(window.location.hash).toBe('#/dashboard');
    expect(shownToasts()).toEqual([]);
  });
});
