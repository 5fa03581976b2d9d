import { beforeEach, describe, expect, it, vi } from 'vitest';
import { tickFailureContext } from './sessionKeeper';
import {
  advance,
  FakePage,
  freshSessionAnswer,
  heldAnswer,
  makeSession,
  recordEvents,
  settle,
  startClient,
  storedSession,
  storeSession,
  tokenName,
  type Answer,
  useHarness,
} from './testing/fakeService';


const h = useHarness();

beforeEach(() => {
  h.service.on('POST', 'auth/v1/token', freshSessionAnswer('renewed'));
});

const renewals = () => h.service.requestsTo('POST', 'auth/v1/token');

/** Starts a client on a stored session named "stored" and records its events. */
async function startStored(page: FakePage, expiresInSeconds = 3600) {
  storeSession(makeSession(expiresInSeconds, 'stored'));
  const client = startClient(h.service, page);
  const events = recordEvents(client);
  await settle();
  return { client, events };
}

describe('start-up restore', () => {
  it.each<[string, string | number | null, string[], number]>([
    ['nothing stored', null, ['INITIAL_SESSION none'], 0],
    ['a session valid for an hour', 3600, ['SIGNED_IN stored', 'INITIAL_SESSION stored'], 0],
    // 100 s is outside the 90 s renewal margin but inside the ticker's four ticks.
    ['a session expiring in 100 s', 100, ['SIGNED_IN stored', 'TOKEN_REFRESHED renewed', 'INITIAL_SESSION renewed'], 1],
    ['a session expiring in 60 s', 60, ['TOKEN_REFRESHED renewed', 'INITIAL_SESSION renewed'], 1],
    ['an expired session', -600, ['TOKEN_REFRESHED renewed', 'INITIAL_SESSION renewed'], 1],
    ['a value that is not JSON', '{"access_token":', ['SIGNED_OUT none', 'INITIAL_SESSION none'], 0],
    ['an object without expires_at', '{"access_token":"a","refresh_token":"r"}', ['SIGNED_OUT none', 'INITIAL_SESSION none'], 0],
  ])('with %s', async (_, stored, expectedEvents, expectedRenewals) => {
    if (typeof stored === 'number') storeSession(makeSession(stored, 'stored'));
    if (typeof stored === 'string') storeSession(stored);
    const client = startClient(h.service);
    const events = recordEvents(client);
    await settle();
    expect(events).toEqual(expectedEvents);
    expect(renewals()).toHaveLength(expectedRenewals);
    const expectedToken = expectedEvents.at(-1)!.split(' ')[1];
    const current = storedSession();
    expect(current ? tokenName(current) : 'none').toBe(expectedToken);
  });

  it('never rewrites a stored session because it was read', async () => {
    const text = JSON.stringify({ ...makeSession(3600, 'stored'), provider_token: null, extra: { kept: true } });
    storeSession(text);
    h.service.on('GET', 'auth/v1/user', { json: { id: 'u1' } });
    const setItem = vi.spyOn(Storage.prototype, 'setItem');
    const client = startClient(h.service, new FakePage('hidden'));
    await client.currentSession();
    await client.fetchUser();
    expect(setItem).not.toHaveBeenCalled();
    expect(localStorage.getItem('sb-abcdefghij-auth-token')).toBe(text);
  });

  it('a listener subscribing after start-up gets one INITIAL_SESSION and no SIGNED_IN', async () => {
    storeSession(makeSession(3600, 'stored'));
    const client = startClient(h.service);
    await settle();
    const events = recordEvents(client);
    await settle();
    expect(events).toEqual(['INITIAL_SESSION stored']);
  });

  it('an unsubscribed listener receives nothing more', async () => {
    storeSession(makeSession(3600, 'stored'));
    const client = startClient(h.service);
    const events: string[] = [];
    const subscription = client.subscribeAuthEvents((event) => void events.push(event));
    subscription.unsubscribe();
    await settle();
    expect(events).toEqual([]);
  });
});

describe('refresh ticker', () => {
  it('renews once fewer than four 30 s ticks remain', async () => {
    storeSession(makeSession(3600, 'stored'));
    startClient(h.service);
    await settle();
    // The tick at 3 480 s sees 120 s left (4 ticks); the one at 3 510 s sees 90 s (3 ticks).
    await advance(3_509_000);
    expect(renewals()).toHaveLength(0);
    await advance(1_000);
    expect(renewals()).toHaveLength(1);
    expect(tokenName(storedSession()!)).toBe('renewed');
  });

  it('stops while the page is hidden and ticks at once when it is shown again', async () => {
    const page = new FakePage();
    const { events } = await startStored(page);
    page.hide();
    await advance(4_000_000);
    expect(renewals()).toHaveLength(0);
    page.show();
    await settle();
    expect(renewals()).toHaveLength(1);
    expect(events).toEqual(['SIGNED_IN stored', 'INITIAL_SESSION stored', 'TOKEN_REFRESHED renewed', 'SIGNED_IN renewed']);
  });

  it('logs a failed tick and keeps the session when the service is in trouble', async () => {
    h.service.on('POST', 'auth/v1/token', { status: 500, json: { msg: 'database unavailable' } });
    const { events } = await startStored(new FakePage(), 100);
    expect(h.log).toHaveBeenCalledWith(tickFailureContext, expect.objectContaining({ message: 'database unavailable', status: 500 }));
    expect(events).toEqual(['SIGNED_IN stored', 'INITIAL_SESSION stored']);
    expect(tokenName(storedSession()!)).toBe('stored');
  });
});

describe('return to visibility', () => {
  it('announces a valid session again each time', async () => {
    const page = new FakePage();
    const { events } = await startStored(page);
    page.hide();
    page.show();
    await settle();
    page.hide();
    page.show();
    await settle();
    expect(events).toEqual(['SIGNED_IN stored', 'INITIAL_SESSION stored', 'SIGNED_IN stored', 'SIGNED_IN stored']);
  });

  it('skips the restore when the page is hidden again before its turn', async () => {
    const page = new FakePage('hidden');
    const { events } = await startStored(page);
    page.show();
    page.hide();
    await settle();
    expect(events).toEqual(['SIGNED_IN stored', 'INITIAL_SESSION stored']);
  });
});

describe('listeners', () => {
  it('are awaited in subscription order before a sign-in returns', async () => {
    h.service.on('POST', 'auth/v1/token', freshSessionAnswer('fresh'));
    const client = startClient(h.service);
    await settle();
    const calls: string[] = [];
    let releaseFirst!: () => void;
    const firstMayFinish = new Promise<void>((resolve) => (releaseFirst = resolve));
    client.subscribeAuthEvents(async (event) => {
      if (event !== 'SIGNED_IN') return;
      calls.push('first began');
      await firstMayFinish;
      calls.push('first ended');
    });
    client.subscribeAuthEvents((event) => void (event === 'SIGNED_IN' && calls.push('second')));
    await settle();
    let returned = false;
    const signIn = client.signInWithEmail('ada@example.com', 'pw').then(() => (returned = true));
    await settle();
    expect(calls).toEqual(['first began']);
    expect(returned).toBe(false);
    releaseFirst();
    await signIn;
    expect(calls).toEqual(['first began', 'first ended', 'second']);
  });

  it('a failing listener is logged, the others still run, and the sign-in raises its failure', async () => {
    h.service.on('POST', 'auth/v1/token', freshSessionAnswer('fresh'));
    const client = startClient(h.service);
    await settle();
    const calls: string[] = [];
    client.subscribeAuthEvents((event) => {
      if (event === 'SIGNED_IN') throw new Error('first listener broke');
    });
    client.subscribeAuthEvents((event) => {
      if (event === 'SIGNED_IN') throw new Error('second listener broke');
    });
    client.subscribeAuthEvents((event) => void calls.push(event));
    await settle();
    await expect(client.signInWithEmail('ada@example.com', 'pw')).rejects.toThrow('first listener broke');
    expect(calls).toEqual(['INITIAL_SESSION', 'SIGNED_IN']);
    expect(h.log).toHaveBeenCalledWith('Auth event listener error:', expect.objectContaining({ message: 'second listener broke' }));
    expect(tokenName(storedSession()!)).toBe('fresh');
  });

  it('a listener that fails during the start-up restore does not stop the client', async () => {
    storeSession(makeSession(3600, 'stored'));
    const client = startClient(h.service);
    client.subscribeAuthEvents(() => {
      throw new Error('listener broke');
    });
    const { session } = await client.currentSession();
    expect(session && tokenName(session)).toBe('stored');
  });
});

describe('endSession', () => {
  const newFormat = { 'X-Supabase-Api-Version': '2024-01-01' };
  it.each<[string, Answer, boolean]>([
    ['accepted', { status: 204 }, true],
    ['refused 401 with a JSON error', { status: 401, json: { message: 'No API key found in request' } }, true],
    ['refused 404 with a JSON error', { status: 404, json: { code: 'NOT_FOUND', message: 'not found' } }, true],
    ['told the session no longer exists', { status: 403, headers: newFormat, json: { code: 'session_not_found', message: 'gone' } }, true],
    ['answered 500', { status: 500, json: { message: 'Internal error' } }, false],
    ['answered 401 without a JSON body', { status: 401, text: 'Unauthorized' }, false],
    ['unreachable', 'unreachable', false],
  ])('%s', async (_, answer, signedOut) => {
    h.service.on('POST', 'auth/v1/logout', answer);
    storeSession(makeSession(3600, 'stored'));
    const client = startClient(h.service);
    await settle();
    const events: string[] = [];
    client.subscribeAuthEvents((event) => void events.push(event));
    await settle();
    const { error } = await client.endSession();
    expect(error === null).toBe(signedOut);
    expect(events).toEqual(signedOut ? ['INITIAL_SESSION', 'SIGNED_OUT'] : ['INITIAL_SESSION']);
    expect(storedSession() === null).toBe(signedOut);
  });

  it('without a session sends no request and still signs out', async () => {
    const client = startClient(h.service);
    const events = recordEvents(client);
    expect(await client.endSession()).toEqual({ error: null });
    expect(h.service.requests).toEqual([]);
    expect(events).toEqual(['INITIAL_SESSION none', 'SIGNED_OUT none']);
  });

  it('returns the renewal failure and clears nothing when the session cannot be renewed', async () => {
    h.service.on('POST', 'auth/v1/token', { status: 503 });
    storeSession(makeSession(60, 'stored'));
    const client = startClient(h.service, new FakePage('hidden'));
    const ended = client.endSession();
    await advance(60_000);
    expect((await ended).error).toMatchObject({ status: 503, retryable: true });
    expect(h.service.requestsTo('POST', 'auth/v1/logout')).toEqual([]);
    expect(tokenName(storedSession()!)).toBe('stored');
  });
});

describe('a sign-in during a renewal', () => {
  it.each<[string, Answer]>([
    ['that succeeds', { json: makeSession(3600, 'renewed') }],
    ['that is refused', { status: 400, json: { error_code: 'refresh_token_not_found', msg: 'Invalid Refresh Token' } }],
  ])('keeps the new sign-in over a renewal %s', async (_, renewalAnswer) => {
    const held = heldAnswer(renewalAnswer);
    h.service.on('POST', 'auth/v1/token', held.answer);
    storeSession(makeSession(30, 'stored'));
    const client = startClient(h.service);
    const events = recordEvents(client);
    await settle();
    h.service.on('POST', 'auth/v1/token', freshSessionAnswer('fresh'));
    await client.signInWithEmail('ada@example.com', 'pw');
    held.release();
    await settle();
    expect(tokenName(storedSession()!)).toBe('fresh');
    expect(events).toEqual(['SIGNED_IN fresh', 'INITIAL_SESSION fresh']);
  });
});
