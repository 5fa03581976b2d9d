import { describe, expect, it, vi } from 'vitest';
import { click, query } from '../../presentation/testing/mount';
import { DashboardScreen } from './DashboardScreen';
import { FakeBackend, failure, userId, wallet } from './testing/fakeBackend';
import { byText, mountWith, selectTab, settle, toasts, typeInto, useScreenTest } from './testing/screenTest';

const { log } = useScreenTest();

const btc = wallet('w-btc', { address: 'bcrt1qabcdefghijklmnopqrstuvwxyz0123456789' });
const eth = wallet('w-eth', { wallet_type: 'ethereum', address: '0x52908400098527886E0F7030069857D2E4169EE7' });

function cards(root: HTMLElement): string[] {
  return [...root.querySelectorAll<HTMLElement>('[data-testid="wallet-card"]')].map((card) => {
    const pill = query('[data-testid="balance"]', card);
    return `${card.dataset.walletId} ${pill.textContent} (${pill.title})`;
  });
}

function counters(root: HTMLElement): string[] {
  return ['Total', 'BTC', 'ETH'].map((label) => query(`[data-testid="counter-${label}"]`, root).textContent!);
}

describe('DashboardScreen', () => {
  it('shows "Loading wallets..." until the first load, then the cards, re-sorted as balances arrive', async () => {
    const backend = new FakeBackend();
    backend.wallets = [btc, eth];
    backend.lookups({
      [eth.address]: { balance: '2.5', tokenBalances: [{ symbol: 'USDT', balance: '125.50' }] },
      [btc.address]: { balance: '0.00012000' },
    });
    const root = mountWith(backend, <DashboardScreen />);
    expect(byText('Loading wallets...', root)).toBeTruthy();

    await settle();

    expect(cards(root)).toEqual(['w-eth 2.5 ETH (2.5 ETH)', 'w-btc 0.00012 BTC (0.00012000 BTC)']);
    expect(counters(root)).toEqual(['Total2', 'BTC1', 'ETH1']);
    expect(query('[data-testid="token-box"]', root).textContent).toBe('Token Balances:USDT125.50Total Assets: 1');
    expect(query('[data-testid="short-address"]', root).textContent).toBe('0x5290840009...E4169EE7');
    // One pass: the session, then each wallet in the display order of its start.
    expect(backend.calls.filter((c) => !c.startsWith('listTransactions'))).toEqual([
      'listWallets',
      'currentSession',
      `invokeFunction fetch-btc-data {"address":"${btc.address}"}`,
      `invokeFunction fetch-eth-data {"address":"${eth.address}"}`,
    ]);
  });

  it('shows zero counters and "No Wallets Yet" without a pass for a user without wallets', async () => {
    const backend = new FakeBackend();
    const root = mountWith(backend, <DashboardScreen />);
    await settle();

    expect(counters(root)).toEqual(['Total0', 'BTC0', 'ETH0']);
    expect(byText('No Wallets Yet', root)).toBeTruthy();
    expect(byText('Generate your first secure wallet', root)).toBeTruthy();
    expect(backend.calls).toEqual(['listWallets']);
  });

  it('reports a failed load and shows the empty card', async () => {
    const backend = new FakeBackend();
    backend.failures.set('listWallets', failure('permission denied'));
    const root = mountWith(backend, <DashboardScreen />);
    await settle();

    expect(toasts()).toEqual(['error Failed to load wallets']);
    expect(log().mock.calls.map((c) => c[0])).toEqual(['Load wallets error:']);
    expect(byText('No Wallets Yet', root)).toBeTruthy();
  });

  describe('deleting a wallet', () => {
    it.each<[string, (b: FakeBackend) => void, string[], string[]]>([
      ['succeeds and reloads', () => {}, ['success Wallet deleted successfully'], ['w-eth']],
      ['belongs to someone else', (b) => (b.wallets[0] = { ...btc, user_id: 'someone-else' }), ["error Wallet not found or you don't have permission to delete it"], ['w-btc', 'w-eth']],
      ['is refused by the service', (b) => b.failures.set('deleteWallet', failure('row-level security')), ['error Delete failed: row-level security'], ['w-btc', 'w-eth']],
      ['finds nobody signed in', (b) => (b.session = null), ['error You must be logged in to delete a wallet'], ['w-btc', 'w-eth']],
      ['fails unexpectedly', (b) => (b.fetchUser = () => Promise.reject(new Error('storage unavailable'))), ['error Failed to delete wallet: storage unavailable'], ['w-btc', 'w-eth']],
    ])('when it %s', async (_, arrange, shown, left) => {
      const backend = new FakeBackend();
      backend.wallets = [btc, eth];
      backend.lookups({ [btc.address]: { balance: '1' } });
      const root = mountWith(backend, <DashboardScreen />);
      await settle();
      arrange(backend);
      const confirm = vi.spyOn(window, 'confirm').mockReturnValue(true);

      click(byText('Delete', query('[data-wallet-id="w-btc"]', root)));
      await settle();

      expect(confirm).toHaveBeenCalledWith('Are you sure you want to delete this bitcoin wallet?');
      expect(toasts()).toEqual(shown);
      expect(cards(root).map((c) => c.split(' ')[0])).toEqual(left);
    });

    it('sends nothing when the prompt is cancelled', async () => {
      const backend = new FakeBackend();
      backend.wallets = [btc];
      backend.lookups({});
      const root = mountWith(backend, <DashboardScreen />);
      await settle();
      const before = backend.calls.length;
      vi.spyOn(window, 'confirm').mockReturnValue(false);

      click(byText('Delete', root));
      await settle();

      expect(backend.calls.slice(before)).toEqual([]);
      expect(toasts()).toEqual([]);
    });

    it('starts a new pass when the shorter list is not empty', async () => {
      const backend = new FakeBackend();
      backend.wallets = [btc, eth];
      backend.lookups({});
      const root = mountWith(backend, <DashboardScreen />);
      await settle();
      vi.spyOn(window, 'confirm').mockReturnValue(true);

      click(byText('Delete', query('[data-wallet-id="w-btc"]', root)));
      await settle();

      expect(backend.calls.filter((c) => c === 'currentSession')).toHaveLength(2);
      expect(backend.calls.at(-1)).toBe(`invokeFunction fetch-eth-data {"address":"${eth.address}"}`);
    });
  });

  it('signs out, waits for it, and ends on "/auth"', async () => {
    const backend = new FakeBackend();
    const root = mountWith(backend, <DashboardScreen />);
    await settle();

    click(byText('Sign Out', root));
    expect(window.location.hash).not.toBe('#/auth');
    await settle();

    expect(backend.calls.at(-1)).toBe('endSession');
    expect(window.location.hash).toBe('#/auth');
    expect(toasts()).toEqual([]);
  });

  it('shows the generator in its place; its "Back" returns to the Wallets tab without a reload', async () => {
    const backend = new FakeBackend();
    backend.wallets = [btc];
    backend.lookups({});
    const root = mountWith(backend, <DashboardScreen />);
    await settle();

    click(byText('+ New', query('[data-testid="dashboard-screen"]', root)));
    expect(root.querySelector('[data-testid="dashboard-screen"]')).toBeNull();
    expect(byText('Generate Secure Wallet', root)).toBeTruthy();
    click(byText('Back', root));

    expect(query('[role="tab"][aria-selected="true"]', root).textContent).toBe('Wallets');
    expect(cards(root)).toHaveLength(1);
    expect(backend.calls.filter((c) => c === 'listWallets')).toHaveLength(1);
  });

  it('after a created wallet reloads the list, and the larger list starts a pass', async () => {
    const backend = new FakeBackend();
    backend.lookups({});
    backend.on('generate-wallet', () => {
      backend.wallets.unshift(eth);
      return { data: {}, error: null };
    });
    const root = mountWith(backend, <DashboardScreen />);
    await settle();

    click(byText('Generate Wallet', root));
    click(byText('Ethereum', root));
    click(byText('Generate Wallet', root));
    await settle();

    expect(toasts()).toEqual(['success Ethereum wallet created successfully!']);
    expect(cards(root)).toEqual(['w-eth 0 ETH (0 ETH)']);
    expect(backend.calls.filter((c) => c === 'listWallets' || c === 'currentSession')).toEqual([
      'listWallets',
      'listWallets',
      'currentSession',
    ]);
  });

  it('after a payment reloads the list, runs a pass once the reload has answered, and reloads the history', async () => {
    const backend = new FakeBackend();
    backend.wallets = [eth];
    const payment = { hash: '0xfeedbeef00112233', from: eth.address, to: '0xrecipient', value: 0.5 };
    let paid = false;
    backend.on('fetch-eth-data', () => ({
      data: paid ? { balance: '0.49958', transactions: [payment] } : { balance: '1' },
      error: null,
    }));
    backend.on('send-eth-transaction', () => {
      paid = true;
      return { data: { transaction_hash: payment.hash }, error: null };
    });
    const root = mountWith(backend, <DashboardScreen />);
    await settle();
    // A slow reload must not wipe the balance that the pass merges.
    backend.delays.set('listWallets', 8);

    click(byText('Send', query('[data-testid="wallet-card"]', root)));
    typeInto(query<HTMLInputElement>('#send-to'), '0xrecipient');
    typeInto(query<HTMLInputElement>('#send-amount'), '0.5');
    click(byText('Send', query('[data-testid="send-dialog"]')));
    await settle(40);

    expect(document.querySelector('[data-testid="send-dialog"]')).toBeNull();
    expect(toasts()).toEqual(['success Transaction sent! Hash: 0xfeedbeef...']);
    expect(cards(root)).toEqual(['w-eth 0.49958 ETH (0.49958 ETH)']);
    expect(backend.transactions.map((t) => [t.transaction_hash, t.transaction_type, t.user_id])).toEqual([
      [payment.hash, 'send', userId],
    ]);
    selectTab('Transactions', root);
    await settle();
    expect(query('[data-testid="record-amount"]', root).textContent).toBe('-0.5 ETH');
  });

  it('loads the history afresh each time its tab is selected', async () => {
    const backend = new FakeBackend();
    const root = mountWith(backend, <DashboardScreen />);
    await settle();

    for (const tab of ['Transactions', 'Wallets', 'Transactions']) {
      selectTab(tab, root);
      await settle();
    }

    expect(backend.calls.filter((c) => c === 'listTransactions')).toHaveLength(2);
    expect(byText('No Transactions Yet', root)).toBeTruthy();
  });
});
