import { describe, expect, it } from 'vitest';
import type { BackendClient } from './backendClient';
import type { NewTransactionRecord } from './records';
import {
  anonKey,
  FakePage,
  makeSession,
  startClient,
  storeSession,
  type Answer,
  useHarness,
} from './testing/fakeService';


const h = useHarness();

const baseHeaders = { apikey: anonKey, Authorization: `Bearer ${anonKey}`, 'X-Client-Info': 'tolvane-pro/1.0.0' };
const readHeaders = { ...baseHeaders, 'Accept-Profile': 'public' };
const writeHeaders = { ...baseHeaders, 'Content-Profile': 'public', 'Content-Type': 'application/json' };

const record: NewTransactionRecord = {
  status: 'completed',
  currency: 'ETH',
  amount: '0.25',
  to_address: '0xto',
  from_address: '0xfrom',
  transaction_type: 'receive',
  transaction_hash: '0xhash',
  wallet_id: 'w1',
  user_id: 'u1',
};

describe('table requests', () => {
  it.each<[string, string, (client: BackendClient) => Promise<unknown>, object]>([
    ['listWallets', 'GET', (c) => c.listWallets(), { target: 'rest/v1/user_wallets?select=*&order=created_at.desc', headers: readHeaders }],
    [
      'deleteWallet',
      'DELETE',
      (c) => c.deleteWallet('w 1&x', 'u1'),
      {
        target: 'rest/v1/user_wallets?id=eq.w+1%26x&user_id=eq.u1&select=*',
        headers: { ...writeHeaders, Prefer: 'return=representation' },
      },
    ],
    ['listTransactions', 'GET', (c) => c.listTransactions(), { target: 'rest/v1/transactions?select=*&order=created_at.desc', headers: readHeaders }],
    [
      'findTransactionByHash',
      'GET',
      (c) => c.findTransactionByHash('0xabc'),
      { target: 'rest/v1/transactions?select=id&transaction_hash=eq.0xabc', headers: { ...readHeaders, Accept: 'application/json' } },
    ],
    [
      'recordTransaction',
      'POST',
      (c) => c.recordTransaction({ ...record, notes: 'not sent' } as NewTransactionRecord),
      {
        target: 'rest/v1/transactions',
        headers: writeHeaders,
        body: '{"user_id":"u1","wallet_id":"w1","transaction_hash":"0xhash","transaction_type":"receive","from_address":"0xfrom","to_address":"0xto","amount":"0.25","currency":"ETH","status":"completed"}',
      },
    ],
    [
      'findAdminRole',
      'GET',
      (c) => c.findAdminRole('u1'),
      { target: 'rest/v1/user_roles?select=role&user_id=eq.u1&role=eq.admin', headers: { ...readHeaders, Accept: 'application/json' } },
    ],
  ])('%s', async (_, method, operation, expected) => {
    const path = (expected as { target: string }).target.split('?')[0]!;
    h.service.on(method, path, { json: [] });
    const client = startClient(h.service, new FakePage('hidden'));
    await operation(client);
    expect(h.service.requests).toEqual([{ method, body: undefined, at: expect.any(Number), ...expected }]);
  });

  it('carry the access token of the session in force', async () => {
    const session = makeSession(3600, 'stored');
    storeSession(session);
    h.service.on('GET', 'rest/v1/user_wallets', { json: [] });
    const client = startClient(h.service, new FakePage('hidden'));
    await client.listWallets();
    expect(h.service.requests[0]!.headers.Authorization).toBe(`Bearer ${session.access_token}`);
  });
});

describe('table answers', () => {
  const postgrestError = { code: 'PGRST301', details: null, hint: null, message: 'JWT expired' };
  it.each<[string, Answer, object]>([
    ['a list', { json: [{ id: 'w1' }] }, { data: [{ id: 'w1' }], error: null, status: 200 }],
    ['an empty 2xx body', { status: 201 }, { data: null, error: null, status: 201 }],
    [
      'no answer',
      'unreachable',
      { data: null, status: 0, error: { message: 'TypeError: fetch failed', status: 0, code: '', hint: '', details: expect.stringContaining('TypeError') } },
    ],
    ['a 2xx body that is not JSON', { text: '<html>' }, { data: null, status: 0, error: { message: expect.stringMatching(/^SyntaxError: /), status: 0 } }],
    ['a service error', { status: 401, json: postgrestError }, { data: null, status: 401, error: { message: 'JWT expired', code: 'PGRST301', details: '', hint: '', status: 401 } }],
    [
      'a unique violation',
      { status: 409, json: { code: '23505', details: 'Key (transaction_hash)=(0xh) already exists.', hint: null, message: 'duplicate key value violates unique constraint "t_hash"' } },
      { error: { code: '23505', details: 'Key (transaction_hash)=(0xh) already exists.', status: 409 } },
    ],
    ['a 404 list', { status: 404, json: [] }, { data: [], error: null }],
    ['a 404 without a body', { status: 404 }, { data: null, error: null, status: 204 }],
    ['an error body that is not JSON', { status: 500, text: 'Internal Server Error' }, { data: null, error: { message: 'Internal Server Error', status: 500 } }],
  ])('%s', async (_, answer, expected) => {
    h.service.on('GET', 'rest/v1/user_wallets', answer);
    const client = startClient(h.service, new FakePage('hidden'));
    expect(await client.listWallets()).toMatchObject(expected);
  });

  it('a delete of a wallet the user does not own gives an empty list', async () => {
    h.service.on('DELETE', 'rest/v1/user_wallets', { json: [] });
    const client = startClient(h.service, new FakePage('hidden'));
    expect(await client.deleteWallet('w-other', 'u1')).toEqual({ data: [], error: null, status: 200 });
  });
});

describe('single-row lookups', () => {
  const tooMany = (count: number) => ({
    message: 'JSON object requested, multiple (or no) rows returned',
    status: 406,
    code: 'PGRST116',
    details: `Results contain ${count} rows, application/vnd.pgrst.object+json requires 1 row`,
    hint: '',
  });
  const serviceRows = (details: string): Answer => ({
    status: 406,
    json: { code: 'PGRST116', details, hint: null, message: 'Cannot coerce the result to a single JSON object' },
  });
  it.each<[string, Answer, object]>([
    ['no row', { json: [] }, { data: null, error: null }],
    ['one row', { json: [{ role: 'admin' }] }, { data: { role: 'admin' }, error: null }],
    ['two rows', { json: [{ role: 'admin' }, { role: 'admin' }] }, { data: null, error: tooMany(2) }],
    ['a service error about 0 rows', serviceRows('The result contains 0 rows'), { data: null, error: null }],
    ['a service error about 10 rows', serviceRows('The result contains 10 rows'), { data: null, error: { code: 'PGRST116', status: 406 } }],
    ['an invalid id', { status: 400, json: { code: '22P02', details: null, hint: null, message: 'invalid input syntax for type uuid: "x"' } }, { data: null, error: { code: '22P02' } }],
  ])('%s', async (_, answer, expected) => {
    h.service.on('GET', 'rest/v1/user_roles', answer);
    const client = startClient(h.service, new FakePage('hidden'));
    expect(await client.findAdminRole('u1')).toMatchObject(expected);
  });

  it('a hash recorded twice gives the PGRST116 error', async () => {
    h.service.on('GET', 'rest/v1/transactions', { json: [{ id: 't1' }, { id: 't2' }] });
    const client = startClient(h.service, new FakePage('hidden'));
    expect(await client.findTransactionByHash('0xh')).toEqual({ data: null, error: tooMany(2), status: 406 });
  });
});
