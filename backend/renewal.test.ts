import { beforeEach, describe, expect, it } from 'vitest';
import {
  advance,
  anonKey,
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
  h.service.on('GET', 'rest/v1/user_wallets', { json: [] }).on('GET', 'rest/v1/transactions', { json: [] });
});

const renewals = () => h.service.requestsTo('POST', 'auth/v1/token');

/** Starts a client whose stored session needs renewing at once, on a page with no ticker. */
// No listener is subscribed: its INITIAL_SESSION read would start a second renewal.
async function restoreNearExpiry(...renewalAnswers: Answer[]) {
  h.service.on('POST', 'auth/v1/token', ...renewalAnswers);
  storeSession(makeSession(60, 'stored'));
  const started = Date.now();
  const client = startClient(h.service, new FakePage('hidden'));
  await advanceInSteps(60_000);
  return { client, attemptTimes: renewals().map((r) => r.at - started) };
}

/** Small steps, so that every pause is scheduled before the clock passes its end. */
async function advanceInSteps(ms: number): Promise<void> {
  for (let elapsed = 0; elapsed < ms; elapsed += 100) await advance(100);
}

describe('renewal', () => {
  it('retries an unreachable service on the doubling schedule, then gives up and stays signed in', async () => {
    const { attemptTimes } = await restoreNearExpiry('unreachable');
    expect(attemptTimes).toEqual([0, 200, 600, 1_400, 3_000, 6_200, 12_600, 25_400]);
    expect(tokenName(storedSession()!)).toBe('stored');
    expect(h.log).toHaveBeenCalledWith('Session restore error:', expect.objectContaining({ status: 0, retryable: true }));
  });

  it('stops retrying once an attempt gets through', async () => {
    const { attemptTimes } = await restoreNearExpiry({ status: 503 }, 'unreachable', freshSessionAnswer('renewed'));
    expect(attemptTimes).toEqual([0, 200, 600]);
    expect(tokenName(storedSession()!)).toBe('renewed');
  });

  it('refused by the service, signs out after a single attempt', async () => {
    h.service.on('POST', 'auth/v1/token', { status: 400, json: { error_code: 'refresh_token_not_found', msg: 'Invalid Refresh Token' } });
    storeSession(makeSession(60, 'stored'));
    const client = startClient(h.service, new FakePage('hidden'));
    const events = recordEvents(client);
    await advanceInSteps(60_000);
    expect(renewals()).toHaveLength(1);
    expect(events).toEqual(['SIGNED_OUT none', 'INITIAL_SESSION none']);
    expect(storedSession()).toBeNull();
  });

  it.each<[string, Answer, string]>([
    ['an expired refresh token drops the session', { status: 400, json: { error_code: 'refresh_token_already_used', msg: 'Invalid Refresh Token: Already Used' } }, 'none'],
    ['a vanished session drops it', { status: 400, headers: { 'X-Supabase-Api-Version': '2024-01-01' }, json: { code: 'session_not_found', message: 'No Valid Session Found' } }, 'none'],
    ['a 2xx answer without tokens drops it', { json: { user: { id: 'u1' } } }, 'none'],
    ['a 500 of the service keeps it', { status: 500, json: { msg: 'Database error' } }, 'stored'],
    ['a rate limit keeps it', { status: 429, json: { error_code: 'over_request_rate_limit', msg: 'Request rate limit reached' } }, 'stored'],
    ['an unreadable error page keeps it', { status: 500, text: '<html>Internal error</html>' }, 'stored'],
  ])('makes one attempt when not retryable: %s', async (_, answer, kept) => {
    const { attemptTimes } = await restoreNearExpiry(answer);
    expect(attemptTimes).toEqual([0]);
    const stored = storedSession();
    expect(stored ? tokenName(stored) : 'none').toBe(kept);
  });

  it('sends table requests with the anonymous key while the service cannot be reached', async () => {
    const { client } = await restoreNearExpiry('unreachable');
    const listed = client.listWallets();
    await advanceInSteps(30_000);
    expect(await listed).toMatchObject({ data: [], error: null });
    expect(h.service.requestsTo('GET', 'rest/v1/user_wallets')[0]!.headers.Authorization).toBe(`Bearer ${anonKey}`);
    expect(tokenName(storedSession()!)).toBe('stored');
  });

  it('is shared by two table calls made together near expiry, and both use the new token', async () => {
    storeSession(makeSession(100, 'stored'));
    const client = startClient(h.service, new FakePage('hidden'));
    await settle();
    await advance(15_000);
    const held = heldAnswer({ json: makeSession(3600, 'renewed') });
    h.service.on('POST', 'auth/v1/token', held.answer);
    const both = Promise.all([client.listWallets(), client.listTransactions()]);
    await settle();
    expect(renewals()).toHaveLength(1);
    held.release();
    await both;
    expect(renewals()).toHaveLength(1);
    const tables = h.service.requests.filter((r) => r.target.startsWith('rest/v1/'));
    expect(tables.map((r) => r.headers.Authorization)).toEqual([
      `Bearer ${makeSession(0, 'renewed').access_token}`,
      `Bearer ${makeSession(0, 'renewed').access_token}`,
    ]);
  });
});
