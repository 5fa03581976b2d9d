import { describe, expect, it, vi } from 'vitest';
import type { FunctionResult, Wallet, WalletType } from '../../backend';
import { click, press, query } from '../../presentation/testing/mount';
import { SendDialog } from './SendDialog';
import { FakeBackend, failure } from './testing/fakeBackend';
import { byText, mountWith, settle, toasts, typeInto, useScreenTest } from './testing/screenTest';

const { log } = useScreenTest();

function open(walletType: WalletType, balance: Wallet['balance'], backend = new FakeBackend()) {
  const onOpenChange = vi.fn();
  const onTransactionComplete = vi.fn();
  const root = mountWith(
    backend,
    <SendDialog
      open
      walletType={walletType}
      fromAddress="0xfrom"
      walletId="w-1"
      balance={balance}
      onOpenChange={onOpenChange}
      onTransactionComplete={onTransactionComplete}
    />,
  );
  const field = (id: string) => query<HTMLInputElement>(`#send-${id}`);
  return { backend, root, onOpenChange, onTransactionComplete, field };
}

function panel(): string | null {
  return document.querySelector('[data-testid="fee-panel"]')?.textContent ?? null;
}

describe('SendDialog', () => {
  it.each([
    ['', '1', 'Please fill in all fields'],
    ['0xto', '', 'Please fill in all fields'],
    ['0xto', '0', 'Please enter a valid amount'],
    ['0xto', '-2', 'Please enter a valid amount'],
  ])('refuses recipient %j and amount %j with "%s" and sends nothing', async (to, amount, text) => {
    const { backend, field } = open('ethereum', '1');
    typeInto(field('to'), to);
    typeInto(field('amount'), amount);

    click(byText('Send', query('[data-testid="send-dialog"]')));
    await settle();

    expect(toasts()).toEqual([`error ${text}`]);
    expect(backend.calls).toEqual([]);
  });

  it('fills "Max" for Ethereum with the fee taken off, and shows the total from the first amount above 0', () => {
    const { field } = open('ethereum', '1.5');
    expect(byText('Available: 1.5 ETH')).toBeTruthy();
    expect(panel()).toBe('Estimated Gas Fee:0.00042 ETH');

    click(byText('Max'));

    expect(field('amount').value).toBe('1.49958000');
    expect(panel()).toBe('Estimated Gas Fee:0.00042 ETHTotal Cost:1.50000000 ETH');
    typeInto(field('amount'), '0');
    expect(panel()).toBe('Estimated Gas Fee:0.00042 ETH');
  });

  it('fills 0.00000000 for an Ethereum balance below the fee, which then cannot be sent', async () => {
    const { backend, field } = open('ethereum', '0.0001');
    typeInto(field('to'), '0xto');
    click(byText('Max'));
    expect(field('amount').value).toBe('0.00000000');

    click(byText('Send', query('[data-testid="send-dialog"]')));
    await settle();
    expect(toasts()).toEqual(['error Please enter a valid amount']);
    expect(backend.calls).toEqual([]);
  });

  it('copies a Bitcoin balance unchanged into the amount and shows no fee panel', () => {
    const { field } = open('bitcoin', '0.123456789');
    click(byText('Max'));
    expect(field('amount').value).toBe('0.123456789');
    expect(panel()).toBeNull();
    expect(byText('Send Bitcoin')).toBeTruthy();
    expect(field('to').placeholder).toBe('Enter Bitcoin address');
    expect(field('amount').placeholder).toBe('0.0 BTC');
  });

  it('has no "Available" line and a disabled "Max" without a balance', () => {
    const { root } = open('ethereum', undefined);
    expect(document.body.textContent).not.toContain('Available');
    expect(byText<HTMLButtonElement>('Max', root.ownerDocument).disabled).toBe(true);
  });

  it('sends the amount as a number and the recipient as typed, then closes and tells the dashboard', async () => {
    const backend = new FakeBackend().on('send-eth-transaction', () => ({
      data: { transaction_hash: '0x0123456789abcdef' },
      error: null,
    }));
    const { field, onOpenChange, onTransactionComplete } = open('ethereum', '1', backend);
    typeInto(field('to'), ' 0xto ');
    typeInto(field('amount'), '0.5');

    click(byText('Send', query('[data-testid="send-dialog"]')));
    expect(toasts()).toEqual(['loading Signing and broadcasting transaction...']);
    expect(byText<HTMLButtonElement>('Sending...').disabled).toBe(true);
    expect(byText<HTMLButtonElement>('Cancel').disabled).toBe(true);
    await settle();

    expect(backend.calls).toEqual(['invokeFunction send-eth-transaction {"wallet_id":"w-1","to_address":" 0xto ","amount":0.5}']);
    expect(toasts()).toEqual(['success Transaction sent! Hash: 0x01234567...']);
    expect(onOpenChange.mock.calls).toEqual([[false]]);
    expect(onTransactionComplete).toHaveBeenCalledOnce();
  });

  it.each<[string, FunctionResult, string]>([
    ['an error field', { data: { error: 'Insufficient balance' }, error: null }, 'Insufficient balance'],
    ['an empty error', { data: null, error: failure('') }, 'Failed to send transaction'],
  ])('replaces the progress toast with %s and keeps the entries', async (_, reply, text) => {
    const backend = new FakeBackend().on('send-btc-transaction', () => reply);
    const { field, onOpenChange, onTransactionComplete } = open('bitcoin', '1', backend);
    typeInto(field('to'), 'bcrt1qto');
    typeInto(field('amount'), '2');

    click(byText('Send', query('[data-testid="send-dialog"]')));
    await settle();

    expect(toasts()).toEqual([`error ${text}`]);
    expect(log().mock.calls.map((c) => c[0])).toEqual(['Transaction error:']);
    expect([field('to').value, field('amount').value]).toEqual(['bcrt1qto', '2']);
    expect(onOpenChange).not.toHaveBeenCalled();
    expect(onTransactionComplete).not.toHaveBeenCalled();
  });

  it('sends nothing on Enter in a field', async () => {
    const { backend, field } = open('bitcoin', '1');
    typeInto(field('to'), 'bcrt1qto');
    typeInto(field('amount'), '0.1');
    field('amount').focus();
    press('Enter');
    await settle();
    expect(backend.calls).toEqual([]);
  });
});
