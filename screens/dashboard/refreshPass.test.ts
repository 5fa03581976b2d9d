import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from 'vitest';
import type { Wallet } from '../../backend';
import { runRefreshPass, type RefreshSink, type WalletBalance } from './refreshPass';
import { refreshWalletData } from './refreshQueue';
import { FakeBackend, failure, userId, wallet } from './testing/fakeBackend';

/** A sink that records what a pass shows, in order. */
function recordingSink() {
  const shown: string[] = [];
  const merged = new Map<string, WalletBalance>();
  const sink: RefreshSink = {
    mergeBalance: (id, balance) => {
      shown.push(`merge ${id} ${String(balance.balance)}`);
      merged.set(id, balance);
    },
    passEnded: () => shown.push('ended'),
  };
  return { sink, shown, merged };
}

const btc = wallet('w-btc', { address: 'bcrt1qownbtc' });
const eth = wallet('w-eth', { wallet_type: 'ethereum', address: '0xabcdef0000000000000000000000000000000001' });

let log: MockInstance<typeof console.error>;
beforeEach(() => {
  log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
});
afterEach(() => vi.restoreAllMocks());

function logged(): string[] {
  return log.mock.calls.map((args) => String(args[0]));
}

describe('runRefreshPass', () => {
  it('reads the session once, then visits the wallets one after another in list order', async () => {
    const backend = new FakeBackend();
    backend.lookups({ [eth.address]: { balance: '1.5' }, [btc.address]: { balance: '0.25' } });
    const { sink, shown } = recordingSink();

    await runRefreshPass(backend, [eth, btc], sink);

    expect(backend.calls).toEqual([
      'currentSession',
      `invokeFunction fetch-eth-data {"address":"${eth.address}"}`,
      `invokeFunction fetch-btc-data {"address":"${btc.address}"}`,
    ]);
    expect(shown).toEqual(['merge w-eth 1.5', 'merge w-btc 0.25', 'ended']);
  });

  it.each([
    ['an error', (b: FakeBackend) => b.failures.set('currentSession', failure('offline'))],
    ['no session', (b: FakeBackend) => (b.session = null)],
  ])('ends at once, without a history reload, when the session read gives %s', async (_, arrange) => {
    const backend = new FakeBackend();
    arrange(backend);
    const { sink, shown } = recordingSink();

    await runRefreshPass(backend, [btc], sink);

    expect(backend.calls).toEqual(['currentSession']);
    expect(shown).toEqual([]);
  });

  it.each<[string, unknown, WalletBalance | undefined]>([
    ['a text balance with tokens and total', { balance: '2', tokenBalances: [{ symbol: 'USDT', balance: '5' }], totalAssets: 2 }, { balance: '2', tokenBalances: [{ symbol: 'USDT', balance: '5' }], totalAssets: 2 }],
    ['a balance without tokens or total', { balance: 3 }, { balance: 3, tokenBalances: [], totalAssets: 1 }],
    ['null tokens and a total of 0', { balance: '0', tokenBalances: null, totalAssets: 0 }, { balance: '0', tokenBalances: [], totalAssets: 1 }],
    ['the number 0', { balance: 0, tokenBalances: [{ symbol: 'X', balance: 1 }] }, undefined],
    ['empty text', { balance: '' }, undefined],
    ['null', { balance: null }, undefined],
    ['false', { balance: false }, undefined],
    ['only an error field', { error: 'address unknown' }, undefined],
    ['a plain-text reply', 'upstream says hello', undefined],
  ])('merges %s as the rule says', async (_, reply, expected) => {
    const backend = new FakeBackend();
    backend.on('fetch-btc-data', () => ({ data: reply, error: null }));
    const { sink, merged, shown } = recordingSink();

    await runRefreshPass(backend, [btc], sink);

    expect(merged.get(btc.id)).toEqual(expected);
    expect(shown.at(-1)).toBe('ended');
  });

  it('logs a failed lookup and goes on with the next wallet and the history reload', async () => {
    const backend = new FakeBackend();
    backend.on('fetch-eth-data', () => ({ data: null, error: failure('Edge Function returned a non-2xx status code') }));
    backend.on('fetch-btc-data', () => ({ data: { balance: '1' }, error: null }));
    const { sink, shown } = recordingSink();

    await runRefreshPass(backend, [eth, btc], sink);

    expect(shown).toEqual(['merge w-btc 1', 'ended']);
    expect(logged()).toEqual(['ethereum fetch error:']);
  });

  it('logs a lookup that throws as an error fetching that kind of data and goes on', async () => {
    const backend = new FakeBackend();
    backend.on('fetch-btc-data', () => {
      throw new Error('boom');
    });
    backend.on('fetch-eth-data', () => ({ data: { balance: '1' }, error: null }));
    const { sink, shown } = recordingSink();

    await runRefreshPass(backend, [btc, eth], sink);

    expect(logged()).toEqual(['Error fetching bitcoin data:']);
    expect(shown).toEqual(['merge w-eth 1', 'ended']);
  });

  it('records each new transaction with its fields in order, deciding send by a case-free sender match', async () => {
    const backend = new FakeBackend();
    backend.lookups({
      [eth.address]: {
        balance: '1',
        transactions: [
          { hash: '0xin', from: '0xFAUCET', to: eth.address, value: '1.000000000000000000' },
          { hash: '0xout', from: eth.address.toUpperCase().replace('0X', '0x'), to: '0xelse', value: 0.25 },
        ],
      },
    });

    await runRefreshPass(backend, [eth], recordingSink().sink);

    const records = backend.calls.filter((c) => c.startsWith('recordTransaction')).map((c) => JSON.parse(c.slice(18)));
    expect(records).toEqual([
      {
        user_id: userId,
        wallet_id: eth.id,
        transaction_hash: '0xin',
        transaction_type: 'receive',
        from_address: '0xFAUCET',
        to_address: eth.address,
        amount: '1.000000000000000000',
        currency: 'ETH',
        status: 'completed',
      },
      expect.objectContaining({ transaction_hash: '0xout', transaction_type: 'send', amount: 0.25, currency: 'ETH' }),
    ]);
    expect(Object.keys(records[0])).toEqual([
      'user_id',
      'wallet_id',
      'transaction_hash',
      'transaction_type',
      'from_address',
      'to_address',
      'amount',
      'currency',
      'status',
    ]);
  });

  it('skips hashes already recorded or whose lookup fails, and logs entries it cannot use', async () => {
    const backend = new FakeBackend();
    backend.transactions.push({ transaction_hash: 'known' } as never);
    backend.lookups({
      [btc.address]: {
        balance: '1',
        transactions: [
          { hash: 'known', from: 'x', to: btc.address, value: 1 },
          { hash: 'no-sender', to: btc.address, value: 1 } as never,
          null as never,
          { hash: 'new', from: 'x', to: btc.address, value: 2 },
        ],
      },
    });

    await runRefreshPass(backend, [btc], recordingSink().sink);

    expect(backend.transactions.map((t) => t.transaction_hash)).toEqual(['new', 'known']);
    expect(logged()).toEqual(['Transaction sync error:', 'Transaction sync error:']);

    backend.failures.set('findTransactionByHash', failure('JSON object requested, multiple (or no) rows returned', { code: 'PGRST116' }));
    backend.lookups({ [btc.address]: { balance: '1', transactions: [{ hash: 'twice', from: 'x', to: 'y', value: 1 }] } });
    await runRefreshPass(backend, [btc], recordingSink().sink);
    expect(backend.calls.filter((c) => c.includes('twice'))).toEqual(['findTransactionByHash "twice"']);
  });

  it('logs a refused insert and goes on with the next entry', async () => {
    const backend = new FakeBackend();
    backend.failures.set('recordTransaction', failure('new row violates row-level security policy'));
    backend.lookups({
      [btc.address]: { transactions: [{ hash: 'a', from: 'x', to: 'y', value: 1 }, { hash: 'b', from: 'x', to: 'y', value: 1 }] },
    });

    await runRefreshPass(backend, [btc], recordingSink().sink);

    expect(backend.calls.filter((c) => c.startsWith('recordTransaction'))).toHaveLength(2);
    expect(logged()).toEqual(['Transaction insert error:', 'Transaction insert error:']);
  });
});

describe('refreshWalletData', () => {
  it('records a payment between two own wallets once, even when passes are asked for while one runs', async () => {
    const backend = new FakeBackend();
    const payment = { hash: '0xpay', from: eth.address, to: '0xabcdef0000000000000000000000000000000002', value: 0.1 };
    const other = wallet('w-eth2', { wallet_type: 'ethereum', address: payment.to });
    backend.lookups({
      [eth.address]: { balance: '0.9', transactions: [payment] },
      [other.address]: { balance: '0.1', transactions: [payment] },
    });
    const list: Wallet[] = [eth, other];
    const { sink, shown } = recordingSink();

    for (let i = 0; i < 4; i += 1) refreshWalletData(backend, { wallets: () => list, sink });

    await vi.waitFor(() => expect(shown.filter((s) => s === 'ended')).toHaveLength(2));
    expect(backend.transactions).toHaveLength(1);
    expect(backend.transactions[0]).toMatchObject({ wallet_id: eth.id, transaction_type: 'send' });
    // The first pass runs alone; the three asked for meanwhile became one that followed it.
    expect(backend.calls.filter((c) => c === 'currentSession')).toHaveLength(2);
  });

  it('reads the list when the queued pass starts, not when it was asked for', async () => {
    const backend = new FakeBackend();
    backend.lookups({ [btc.address]: { balance: '1' }, [eth.address]: { balance: '2' } });
    let list: Wallet[] = [btc];
    const { sink, shown } = recordingSink();

    refreshWalletData(backend, { wallets: () => list, sink });
    refreshWalletData(backend, { wallets: () => list, sink });
    list = [eth, btc];

    await vi.waitFor(() => expect(shown.filter((s) => s === 'ended')).toHaveLength(2));
    expect(shown).toEqual(['merge w-btc 1', 'ended', 'merge w-eth 2', 'merge w-btc 1', 'ended']);
  });
});
