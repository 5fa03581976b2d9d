import { describe, expect, it } from 'vitest';
import { judgeFunctionReply } from './callerConvention';
import type { FunctionResult } from './remoteFunctions';
import { backendError } from './backendError';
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

describe('invokeFunction', () => {
  it('posts the JSON body with the session token', async () => {
    const session = makeSession(3600, 'stored');
    storeSession(session);
    h.service.on('POST', 'functions/v1/send-eth-transaction', { json: { transaction_hash: '0xabc' } });
    const client = startClient(h.service, new FakePage('hidden'));
    const result = await client.invokeFunction('send-eth-transaction', { wallet_id: 'w1', to_address: '0xto', amount: 0.5 });
    expect(result).toEqual({ data: { transaction_hash: '0xabc' }, error: null });
    expect(h.service.requests).toEqual([
      {
        method: 'POST',
        target: 'functions/v1/send-eth-transaction',
        headers: {
          apikey: anonKey,
          Authorization: `Bearer ${session.access_token}`,
          'X-Client-Info': 'tolvane-pro/1.0.0',
          'Content-Type': 'application/json',
        },
        body: '{"wallet_id":"w1","to_address":"0xto","amount":0.5}',
        at: expect.any(Number),
      },
    ]);
  });

  const nonTwoXx = 'Edge Function returned a non-2xx status code';
  it.each<[string, Answer, object, boolean]>([
    ['no answer', 'unreachable', { data: null, error: { message: 'Failed to send a request to the Edge Function', status: 0 } }, false],
    [
      'a relay refusal',
      { status: 401, text: 'Invalid JWT', headers: { 'x-relay-error': 'true' } },
      { data: null, error: { message: 'Relay Error invoking the Edge Function', status: 401, response: expect.any(Response) } },
      true,
    ],
    ['a non-2xx reply with an error field', { status: 400, json: { error: 'Insufficient funds' } }, { data: null, error: { message: nonTwoXx, status: 400 } }, true],
    ['a crashed function', { status: 500, text: 'Internal Server Error' }, { data: null, error: { message: nonTwoXx, status: 500 } }, true],
    ['a 2xx reply with an error field', { json: { error: 'Insufficient funds' } }, { data: { error: 'Insufficient funds' }, error: null }, false],
    ['a JSON reply with parameters', { text: '{"a":1}', headers: { 'Content-Type': 'Application/JSON ; charset=utf-8' } }, { data: { a: 1 }, error: null }, false],
    ['a plain text reply', { text: 'ok', headers: { 'Content-Type': 'text/plain' } }, { data: 'ok', error: null }, false],
    ['a reply without a media type', { status: 200 }, { data: '', error: null }, false],
    ['a JSON reply that is not JSON', { text: '{oops', headers: { 'Content-Type': 'application/json' } }, { data: null, error: { message: expect.stringMatching(/JSON/) } }, false],
  ])('%s', async (_, answer, expected, bodyUnread) => {
    h.service.on('POST', 'functions/v1/generate-wallet', answer);
    const client = startClient(h.service, new FakePage('hidden'));
    expect(await client.invokeFunction('generate-wallet', { walletType: 'ethereum' })).toMatchObject(expected);
    if (bodyUnread) expect(h.service.responses[0]!.bodyUsed).toBe(false);
  });
});

describe('judgeFunctionReply', () => {
  const reply = (data: unknown): FunctionResult => ({ data, error: null });
  it.each<[string, FunctionResult, object]>([
    ['a failed call', { data: null, error: backendError({ message: 'Edge Function returned a non-2xx status code' }) }, { ok: false, message: 'Edge Function returned a non-2xx status code' }],
    ['a failed call without a message', { data: null, error: backendError({ message: '' }) }, { ok: false, message: 'Failed to send' }],
    ['a set error text', reply({ error: 'Insufficient funds', transaction_hash: '0x1' }), { ok: false, message: 'Insufficient funds' }],
    ['an error that is true', reply({ error: true }), { ok: false, message: 'true' }],
    ['an error object', reply({ error: { reason: 'nonce' } }), { ok: false, message: '{"reason":"nonce"}' }],
    ['an empty error text', reply({ error: '', transaction_hash: '0x1' }), { ok: true, reply: { error: '', transaction_hash: '0x1' } }],
    ['a null error', reply({ error: null, privateKey: 'k' }), { ok: true, reply: { error: null, privateKey: 'k' } }],
    ['a false error', reply({ error: false }), { ok: true }],
    ['a zero error', reply({ error: 0 }), { ok: true }],
    ['a text reply', reply('created'), { ok: true, reply: {} }],
    ['a null reply', reply(null), { ok: true, reply: {} }],
  ])('%s', (_, result, expected) => {
    expect(judgeFunctionReply(result, 'Failed to send')).toMatchObject(expected);
  });
});
