import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { logDiagnostic, redactForLog } from './diagnosticLog';
import {
  FakePage,
  FakeService,
  freshSessionAnswer,
  makeSession,
  settle,
  startClient,
  useFakeClock,
} from './testing/fakeService';

const jwt = 'eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ1MSJ9.c2lnbmF0dXJl';

describe('the diagnostic log', () => {
  let log: ReturnType<typeof vi.spyOn>;
  beforeEach(() => {
    log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  it('writes the context followed by the error', () => {
    logDiagnostic('Delete error:', { message: 'permission denied', code: '42501' });
    expect(log).toHaveBeenCalledWith('Delete error:', { message: 'permission denied', code: '42501' });
  });

  it('blanks secret fields at any depth and token-shaped texts, keeping the rest', () => {
    const failure = Object.assign(new Error(`request failed for ${jwt}`), {
      session: { access_token: jwt, refresh_token: 'abcdefghijkl', user: { id: 'u1' } },
      request: { headers: { Authorization: `Bearer ${jwt}`, apikey: jwt }, body: { email: 'a@b.c', password: 'hunter22' } },
      reply: { privateKey: '0x4c0883a69102937d6231471b5dbb6204fe5129617082792ae468d01a3f362318', address: '0xabc' },
      wallet: { tokenBalances: [{ symbol: 'USDC', balance: '12.5' }] },
    });
    const logged = JSON.stringify(redactForLog(failure));
    for (const secret of [jwt, 'abcdefghijkl', 'hunter22', '4c0883a69102937d']) expect(logged).not.toContain(secret);
    for (const kept of ['request failed for', 'u1', 'a@b.c', '0xabc', 'USDC']) expect(logged).toContain(kept);
  });

  it('copes with objects that refer to themselves', () => {
    const looped: Record<string, unknown> = { name: 'loop' };
    looped.self = looped;
    expect(redactForLog(looped)).toEqual({ name: 'loop', self: '[circular]' });
  });

  it('never receives the tokens of a session that a failing listener carried', async () => {
    localStorage.clear();
    useFakeClock();
    const service = new FakeService().on('POST', 'auth/v1/token', freshSessionAnswer('fresh'));
    const client = startClient(service, new FakePage('hidden'));
    client.subscribeAuthEvents((event, session) => {
      if (event === 'SIGNED_IN') throw Object.assign(new Error('listener broke'), { session });
    });
    await settle();
    await expect(client.signInWithEmail('ada@example.com', 'hunter22')).rejects.toThrow('listener broke');
    const logged = JSON.stringify(log.mock.calls);
    expect(logged).toContain('listener broke');
    const fresh = makeSession(0, 'fresh');
    for (const secret of [fresh.access_token, fresh.refresh_token, 'hunter22']) expect(logged).not.toContain(secret);
  });
});
