import { describe, expect, it } from 'vitest';
import type { TransactionRecord } from '../../backend';
import { FakeBackend, failure } from './testing/fakeBackend';
import { byText, mountWith, settle, toasts, useScreenTest } from './testing/screenTest';
import { TransactionHistory } from './TransactionHistory';

const { log } = useScreenTest();

function record(id: string, fields: Partial<TransactionRecord>): TransactionRecord {
  return {
    id,
    user_id: 'u',
    wallet_id: 'w',
    transaction_hash: `0xhash-${id}`,
    transaction_type: 'receive',
    from_address: '0xfrom',
    to_address: '0xto',
    amount: 1,
    currency: 'ETH',
    status: 'completed',
    notes: null,
    created_at: '2025-01-15T13:34:56Z',
    ...fields,
  };
}

/** Each card as its visible parts: amount line with its colour, badge, status icon, hash and note. */
function cards(root: HTMLElement) {
  return [...root.querySelectorAll<HTMLElement>('[data-testid="record-card"]')].map((card) => ({
    amount: `${card.querySelector('[data-testid="record-amount"]')!.textContent} ${card.querySelector('[data-testid="record-amount"]')!.className}`,
    badge: `${card.querySelector('.badge')!.textContent} ${[...card.querySelector('.badge')!.classList].find((c) => c.startsWith('badge--'))}`,
    status: [...card.querySelector('.record-card__status')!.classList.values()].at(-1),
    hash: card.textContent!.includes('Hash:'),
    note: card.querySelector('.record-card__note')?.textContent ?? null,
  }));
}

describe('TransactionHistory', () => {
  it('shows "Loading transactions..." and then one card per record in the order given', async () => {
    const backend = new FakeBackend();
    backend.transactions = [
      record('1', { amount: 0.00012, status: 'completed', notes: 'rent' }),
      record('2', { transaction_type: 'send', amount: 0.0000001, currency: 'BTC', status: 'pending', transaction_hash: '' }),
      record('3', { transaction_type: 'send', amount: null, status: 'failed' }),
      record('4', { amount: '1.50000000', status: 'queued' as never }),
    ];
    const root = mountWith(backend, <TransactionHistory />);
    expect(byText('Loading transactions...', root)).toBeTruthy();

    await settle();

    expect(cards(root)).toEqual([
      { amount: '+0.00012 ETH icon-primary', badge: 'Completed badge--default', status: 'record-card__status--check', hash: true, note: 'Note: rent' },
      { amount: '-1e-7 BTC icon-secondary', badge: 'Pending badge--secondary', status: 'record-card__status--clock', hash: false, note: null },
      { amount: '-0 ETH icon-secondary', badge: 'Failed badge--destructive', status: 'record-card__status--cross', hash: true, note: null },
      { amount: '+1.50000000 ETH icon-primary', badge: 'Queued badge--secondary', status: 'record-card__status--clock', hash: true, note: null },
    ]);
    expect(root.textContent).toContain('From: 0xfrom');
    expect(root.textContent).toContain(new Date('2025-01-15T13:34:56Z').toLocaleString());
    expect(backend.calls).toEqual(['listTransactions']);
  });

  it('shows "No Transactions Yet" without records', async () => {
    const root = mountWith(new FakeBackend(), <TransactionHistory />);
    await settle();
    expect(byText('No Transactions Yet', root)).toBeTruthy();
    expect(byText('Your transaction history will appear here', root)).toBeTruthy();
    expect(toasts()).toEqual([]);
  });

  it('reports a failed load, logs it and shows the empty card', async () => {
    const backend = new FakeBackend();
    backend.failures.set('listTransactions', failure('permission denied'));
    const root = mountWith(backend, <TransactionHistory />);
    await settle();
    expect(toasts()).toEqual(['error Failed to load transaction history']);
    expect(log().mock.calls.map((c) => c[0])).toEqual(['Load transactions error:']);
    expect(byText('No Transactions Yet', root)).toBeTruthy();
  });
});
