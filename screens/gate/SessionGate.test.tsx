import { act } from 'preact/test-utils';
import { beforeEach, describe, expect, it } from 'vitest';
import type { AuthEvent, AuthListener, BackendError, Session } from '../../backend';
import { FakeBackend } from '../dashboard/testing/fakeBackend';
import { mountWith } from '../dashboard/testing/screenTest';
import { navigate } from '../routing/navigation';
import { SessionGate, type SessionSource } from './SessionGate';

type Answer = { session: Session | null; error: BackendError | null };

/** A session source whose first answer the test gives, and whose events it sends. */
class FakeSessionSource implements SessionSource {
  listeners: AuthListener[] = [];
  answer!: (value: Answer) => void;
  fail!: (reason: unknown) => void;
  private readonly pending = new Promise<Answer>((resolve, reject) => {
    this.answer = resolve;
    this.fail = reject;
  });

  currentSession = () => this.pending;

  subscribeAuthEvents = (listener: AuthListener) => {
    this.listeners.push(listener);
    return { unsubscribe: () => (this.listeners = this.listeners.filter((l) => l !== listener)) };
  };

  async send(event: AuthEvent, session: Session | null) {
    await act(async () => {
      for (const listener of this.listeners) await listener(event, session);
    });
  }
}

const session = { access_token: 'a', refresh_token: 'r', expires_in: 3600, expires_at: 2e9, user: { id: 'u1' } };
const serviceDown: BackendError = { message: 'fetch failed', status: 0, code: '', details: '', hint: '' };

function shown(container: HTMLElement): string {
  return container.querySelector('[data-testid]')?.getAttribute('data-testid') ?? 'nothing';
}

async function start(fragment: string) {
  window.history.replaceState(null, '', fragment || window.location.pathname);
  const source = new FakeSessionSource();
  const container = mountWith(new FakeBackend(), <SessionGate client={source} />);
  const historyLength = window.history.length;
  return { source, container, historyLength };
}

async function answer(source: FakeSessionSource, value: Answer | 'throws') {
  await act(async () => {
    if (value === 'throws') source.fail(new Error('listener failed'));
    else source.answer(value);
  });
}

describe('SessionGate', () => {
  beforeEach(() => window.history.replaceState(null, '', '/'));

  it('shows the spinner, already subscribed, until the first answer, then the screen of the route', async () => {
    const { source, container } = await start('');
    expect(shown(container)).toBe('startup-spinner');
    expect(source.listeners).toHaveLength(1);

    await answer(source, { session: null, error: null });
    expect(shown(container)).toBe('welcome-screen');
  });

  it.each([
    ['an error', { session: null, error: serviceDown }],
    ['a session', { session, error: null }],
    ['a rejection', 'throws' as const],
  ])('ends the spinner whatever the answer holds: %s', async (_, value) => {
    const { source, container } = await start('#/dashboard');
    await answer(source, value);
    expect(shown(container)).toBe('dashboard-screen');
  });

  it('lets a sign-in announced while the spinner shows choose the first screen', async () => {
    const { source, container } = await start('');
    await source.send('SIGNED_IN', session);
    expect(shown(container)).toBe('startup-spinner');
    await answer(source, { session, error: null });
    expect(shown(container)).toBe('dashboard-screen');
    expect(window.location.hash).toBe('#/dashboard');
  });

  it.each<[AuthEvent, Session | null, string, string, number]>([
    ['SIGNED_IN', session, '#/', '#/dashboard', 1],
    ['SIGNED_OUT', null, '#/dashboard', '#/', 1],
    ['SIGNED_OUT', null, '#/', '#/', 1],
    ['SIGNED_IN', null, '#/', '#/', 0],
    ['INITIAL_SESSION', session, '#/', '#/', 0],
    ['TOKEN_REFRESHED', session, '#/', '#/', 0],
  ])('on %s (session %j) moves from %s to %s, adding %i history entries', async (event, carried, from, to, added) => {
    const { source, historyLength } = await start(from);
    await answer(source, { session: null, error: null });
    await source.send(event, carried);
    expect(window.location.hash).toBe(to);
    expect(window.history.length - historyLength).toBe(added);
  });

  it.each([
    ['#/DASHBOARD/', 'dashboard-screen', '#/DASHBOARD/'],
    ['#dashboard', 'dashboard-screen', '#dashboard'],
    ['#/auth/extra', 'welcome-screen', '#/'],
    ['#/admin', 'welcome-screen', '#/'],
  ])('matches %s whole and without case, replacing unknown paths by "/"', async (fragment, screen, finalHash) => {
    const { source, container, historyLength } = await start(fragment);
    await answer(source, { session: null, error: null });
    expect(shown(container)).toBe(screen);
    expect(window.location.hash).toBe(finalHash);
    expect(window.history.length).toBe(historyLength);
  });

  it('replaces a navigation to an unknown path, so going back skips it', async () => {
    const { source, container, historyLength } = await start('#/dashboard');
    await answer(source, { session: null, error: null });
    act(() => navigate('/admin'));
    expect(window.location.hash).toBe('#/');
    expect(shown(container)).toBe('welcome-screen');
    expect(window.history.length).toBe(historyLength + 1);
  });

  it('keeps the screen itself when a navigation changes only the query or repeats the path', async () => {
    const { source, container, historyLength } = await start('#/');
    await answer(source, { session: null, error: null });
    const screen = container.querySelector('main');
    act(() => navigate('/?from=test'));
    act(() => navigate('/'));
    expect(container.querySelector('main')).toBe(screen);
    expect(window.history.length).toBe(historyLength + 2);
    act(() => navigate('/dashboard'));
    expect(shown(container)).toBe('dashboard-screen');
  });

  it('follows a fragment set directly', async () => {
    const { source, container } = await start('#/');
    await answer(source, { session: null, error: null });
    await act(async () => {
      window.location.hash = '#/Dashboard';
      await new Promise((resolve) => window.addEventListener('hashchange', resolve, { once: true }));
    });
    expect(shown(container)).toBe('dashboard-screen');
  });
});
