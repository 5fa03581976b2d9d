import { beforeEach, describe, expect, it } from 'vitest';
import type { BackendClient } from './backendClient';
import {
  anonKey,
  FakePage,
  freshSessionAnswer,
  makeSession,
  recordEvents,
  settle,
  startClient,
  storedSession,
  storeSession,
  useHarness,
} from './testing/fakeService';

const commonHeaders = {
  apikey: anonKey,
  'X-Client-Info': 'tolvane-pro/1.0.0',
  'X-Supabase-Api-Version': '2024-01-01',
};
const postHeaders = { ...commonHeaders, 'Content-Type': 'application/json;charset=UTF-8' };

const h = useHarness();

beforeEach(() => {
  h.service
    .on('POST', 'auth/v1/signup', { json: { id: 'u1' } })
    .on('POST', 'auth/v1/token', freshSessionAnswer('renewed'))
    .on('GET', 'auth/v1/user', { json: { id: 'u1' } })
    .on('POST', 'auth/v1/logout', { status: 204 });
});

describe('auth requests are sent as the service expects', () => {
  const session = () => makeSession(3600, 'stored');
  it.each<[string, number, (client: BackendClient) => Promise<unknown>, object]>([
    [
      'sign-up',
      3600,
      (client) => client.createAccount('ada@example.com', 'p&ss word', 'https://app.local/#/dashboard'),
      {
        method: 'POST',
        target: 'auth/v1/signup?redirect_to=https%3A%2F%2Fapp.local%2F%23%2Fdashboard',
        headers: { ...postHeaders, Authorization: `Bearer ${anonKey}` },
        body: '{"email":"ada@example.com","password":"p&ss word","data":{},"gotrue_meta_security":{},"code_challenge":null,"code_challenge_method":null}',
      },
    ],
    [
      'password sign-in',
      3600,
      (client) => client.signInWithEmail('ada@example.com', 'p&ss word'),
      {
        method: 'POST',
        target: 'auth/v1/token?grant_type=password',
        headers: { ...postHeaders, Authorization: `Bearer ${anonKey}` },
        body: '{"email":"ada@example.com","password":"p&ss word","gotrue_meta_security":{}}',
      },
    ],
    [
      'renewal (by the start-up restore, the session expiring soon)',
      30,
      (client) => client.currentSession(),
      {
        method: 'POST',
        target: 'auth/v1/token?grant_type=refresh_token',
        headers: { ...postHeaders, Authorization: `Bearer ${anonKey}` },
        body: '{"refresh_token":"refresh-stored"}',
      },
    ],
    [
      'user',
      3600,
      (client) => client.fetchUser(),
      {
        method: 'GET',
        target: 'auth/v1/user',
        headers: { ...commonHeaders, Authorization: `Bearer ${session().access_token}` },
        body: undefined,
      },
    ],
    [
      'logout',
      3600,
      (client) => client.endSession(),
      {
        method: 'POST',
        target: 'auth/v1/logout?scope=global',
        headers: { ...postHeaders, Authorization: `Bearer ${session().access_token}` },
        body: undefined,
      },
    ],
  ])('%s', async (_, expiresIn, operation, expected) => {
    storeSession(makeSession(expiresIn, 'stored'));
    const client = startClient(h.service, new FakePage('hidden'));
    await operation(client);
    expect(h.service.requests).toEqual([{ ...expected, at: expect.any(Number) }]);
  });
});

describe('auth answers', () => {
  it('a sign-in stores the session, fills in a missing expiry and signs in before returning', async () => {
    const { expires_at: _, ...answer } = makeSession(3600, 'fresh');
    h.service.on('POST', 'auth/v1/token', { json: { ...answer, expires_in: 1800 } });
    const client = startClient(h.service);
    const events = recordEvents(client);
    await settle();
    const result = await client.signInWithEmail('ada@example.com', 'pw');
    expect(events).toEqual(['INITIAL_SESSION none', 'SIGNED_IN fresh']);
    expect(result.user?.id).toBe(answer.user.id);
    expect(storedSession()).toEqual({ ...answer, expires_in: 1800, expires_at: Math.round(Date.now() / 1000) + 1800 });
  });

  it.each([
    ['a bare user object', { id: 'u1', email: 'ada@example.com' }, { id: 'u1', email: 'ada@example.com' }],
    ['an object with a user field', { user: { id: 'u2' } }, { id: 'u2' }],
  ])('a sign-up answered with %s stores nothing and sends no event', async (_, answer, user) => {
    h.service.on('POST', 'auth/v1/signup', { json: answer });
    const client = startClient(h.service);
    const events = recordEvents(client);
    await settle();
    expect(await client.createAccount('ada@example.com', 'pw', 'https://app.local/#/dashboard')).toEqual({
      user,
      session: null,
      error: null,
    });
    expect(events).toEqual(['INITIAL_SESSION none']);
    expect(storedSession()).toBeNull();
  });

  it('a sign-up that opens a session stores it and signs in', async () => {
    const session = makeSession(3600, 'signup');
    h.service.on('POST', 'auth/v1/signup', { json: session });
    const client = startClient(h.service);
    const events = recordEvents(client);
    await settle();
    const result = await client.createAccount('ada@example.com', 'pw', 'https://app.local/#/dashboard');
    expect(result).toEqual({ user: session.user, session, error: null });
    expect(events).toEqual(['INITIAL_SESSION none', 'SIGNED_IN signup']);
    expect(storedSession()).toEqual(session);
  });

  it('fetchUser without a session fails with "Auth session missing!" and sends nothing', async () => {
    const client = startClient(h.service);
    expect(await client.fetchUser()).toMatchObject({ user: null, error: { message: 'Auth session missing!', status: 400 } });
    expect(h.service.requests).toEqual([]);
  });

  it.each([
    ['the session no longer exists: signed out', { status: 403, headers: { 'X-Supabase-Api-Version': '2024-01-01' }, json: { code: 'session_not_found', message: 'gone' } }, ['SIGNED_OUT none'], false],
    ['a bad token: session kept', { status: 403, headers: { 'X-Supabase-Api-Version': '2024-01-01' }, json: { code: 'bad_jwt', message: 'invalid JWT' } }, [], true],
  ] as const)('fetchUser refused because %s', async (_, answer, expectedEvents, kept) => {
    storeSession(makeSession(3600, 'stored'));
    h.service.on('GET', 'auth/v1/user', answer);
    const client = startClient(h.service, new FakePage('hidden'));
    await settle();
    const events: string[] = [];
    client.subscribeAuthEvents((event) => void (event !== 'INITIAL_SESSION' && events.push(`${event} none`)));
    await settle();
    const { error } = await client.fetchUser();
    expect(error).not.toBeNull();
    expect(events).toEqual(expectedEvents);
    expect(storedSession() !== null).toBe(kept);
  });
});
