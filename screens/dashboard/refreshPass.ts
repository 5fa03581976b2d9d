import { logDiagnostic, type BackendClient, type ChainTransaction, type NewTransactionRecord, type Wallet } from '../../backend';
import { unitOf } from './walletDisplay';

export type RefreshBackend = Pick<
  BackendClient,
  'currentSession' | 'invokeFunction' | 'findTransactionByHash' | 'recordTransaction'
>;

/** The fields a lookup merges into a wallet card. */
export type WalletBalance = Required<Pick<Wallet, 'balance' | 'tokenBalances' | 'totalAssets'>>;

/**
 * Where a pass shows its results. Both apply to the dashboard's list as it is when
 * they arrive; a dashboard that is gone ignores them while the pass goes on recording.
 */
export interface RefreshSink {
  mergeBalance(walletId: string, balance: WalletBalance): void;
  passEnded(): void;
}

/**
 * One pass over `wallets`: each wallet's lookup, its balance merged at once, every
 * reported transaction not yet recorded written to `transactions`; strictly one
 * request after another. Nothing is shown to the user; failures are logged and skipped.
 */
export async function runRefreshPass(backend: RefreshBackend, wallets: readonly Wallet[], sink: RefreshSink): Promise<void> {
  let userId: string;
  try {
    const { session, error } = await backend.currentSession();
    if (error || !session?.user) return;
    userId = session.user.id;
  } catch {
    return;
  }
  for (const wallet of wallets) {
    try {
      await refreshWallet(backend, wallet, userId, sink);
    } catch (thrown) {
      logDiagnostic(`Error fetching ${wallet.wallet_type} data:`, thrown);
    }
  }
  sink.passEnded();
}

async function refreshWallet(backend: RefreshBackend, wallet: Wallet, userId: string, sink: RefreshSink): Promise<void> {
  const lookup = wallet.wallet_type === 'ethereum' ? 'fetch-eth-data' : 'fetch-btc-data';
  const { data, error } = await backend.invokeFunction(lookup, { address: wallet.address });
  if (error) {
    logDiagnostic(`${wallet.wallet_type} fetch error:`, error);
    return;
  }
  // A reply that is not an object (plain text, null) simply has none of the fields.
  const answer: Record<string, unknown> = typeof data === 'object' && data !== null ? (data as Record<string, unknown>) : {};
  const { balance, tokenBalances, totalAssets, transactions } = answer;
  if (balance !== undefined && balance !== null && balance !== false && balance !== 0 && balance !== '') {
    sink.mergeBalance(wallet.id, {
      balance: balance as WalletBalance['balance'],
      tokenBalances: (tokenBalances ?? []) as WalletBalance['tokenBalances'],
      totalAssets: (totalAssets || 1) as number,
    });
  }
  if (!Array.isArray(transactions)) return;
  for (const entry of transactions as ChainTransaction[]) {
    try {
      await recordIfNew(backend, wallet, userId, entry);
    } catch (thrown) {
      logDiagnostic('Transaction sync error:', thrown);
    }
  }
}

async function recordIfNew(backend: RefreshBackend, wallet: Wallet, userId: string, entry: ChainTransaction): Promise<void> {
  if (typeof entry.hash !== 'string' || entry.hash === '') throw new Error('transaction without a hash');
  const found = await backend.findTransactionByHash(entry.hash);
  // A failed lookup (a hash recorded twice included) records nothing; a later pass tries again.
  if (found.error || found.data) return;
  const record: NewTransactionRecord = {
    user_id: userId,
    wallet_id: wallet.id,
    transaction_hash: entry.hash,
    transaction_type: entry.from.toLowerCase() === wallet.address.toLowerCase() ? 'send' : 'receive',
    from_address: entry.from,
    to_address: entry.to,
    amount: entry.value,
    currency: unitOf(wallet.wallet_type),
    status: 'completed',
  };
  const { error } = await backend.recordTransaction(record);
  if (error) logDiagnostic('Transaction insert error:', error);
}
