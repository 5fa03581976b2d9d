// An in-memory stand-in for the backend client, typed on the real operations, for the
// dashboard's tests. Every call yields to the event loop first, as a request would, so
// that overlapping work interleaves the way it does against the service.
import type {
  BackendError,
  FunctionName,
  NewTransactionRecord,
  Session,
  TransactionRecord,
  Wallet,
} from '../../../backend';
import type { FunctionResult, TableResult } from '../../../backend';
import type { DashboardBackend } from '../dashboardBackend';

export const userId = '6f0c1f3e-8d55-4c39-9a3b-2f6f0e1b2a11';

export function failure(message: string, fields: Partial<BackendError> = {}): BackendError {
  return { message, status: 400, code: '', details: '', hint: '', ...fields };
}

export function wallet(id: string, fields: Partial<Wallet> = {}): Wallet {
  return {
    id,
    user_id: userId,
    wallet_type: 'bitcoin',
    address: `bcrt1q${id.padEnd(38, '0')}`,
    created_at: '2026-01-01T00:00:00Z',
    ...fields,
  };
}

type FunctionHandler = (body: Record<string, unknown>) => FunctionResult | Promise<FunctionResult>;

const yieldOnce = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

function ok<T>(data: T | null): TableResult<T> {
  return { data, error: null, status: 200 };
}

export class FakeBackend implements DashboardBackend {
  session: Session | null = {
    access_token: 'access',
    refresh_token: 'refresh',
    expires_in: 3600,
    expires_at: 0,
    user: { id: userId },
  };
  wallets: Wallet[] = [];
  transactions: TransactionRecord[] = [];
  admins = new Set<string>();
  /** Every call as "<operation> <argument>", in the order made. */
  readonly calls: string[] = [];
  /** Extra turns of the event loop an operation waits before it answers, by operation name. */
  readonly delays = new Map<string, number>();
  /** Errors to answer instead of the data, by operation name. */
  readonly failures = new Map<string, BackendError>();
  private readonly handlers = new Map<FunctionName, FunctionHandler>();

  /** Answers the remote function `name` with `handler` from now on. */
  on(name: FunctionName, handler: FunctionHandler): this {
    this.handlers.set(name, handler);
    return this;
  }

  /** Answers both balance lookups from `ledger`, by address; an unknown address gets `{}`. */
  lookups(ledger: Record<string, unknown>): this {
    const answer = (body: Record<string, unknown>) => ({ data: ledger[String(body.address)] ?? {}, error: null });
    return this.on('fetch-btc-data', answer).on('fetch-eth-data', answer);
  }

  private async call<T>(operation: string, argument: unknown, answer: () => T | null): Promise<TableResult<T>> {
    this.calls.push(argument === undefined ? operation : `${operation} ${JSON.stringify(argument)}`);
    for (let turn = 0; turn <= (this.delays.get(operation) ?? 0); turn += 1) await yieldOnce();
    const error = this.failures.get(operation);
    if (error) return { data: null, error, status: error.status };
    return ok(answer());
  }

  async currentSession() {
    const { data, error } = await this.call('currentSession', undefined, () => this.session);
    return { session: data, error };
  }

  async fetchUser() {
    const { data, error } = await this.call('fetchUser', undefined, () => this.session?.user ?? null);
    return { user: data, error };
  }

  async endSession() {
    const { error } = await this.call('endSession', undefined, () => (this.session = null));
    return { error };
  }

  listWallets() {
    return this.call('listWallets', undefined, () => this.wallets.map((w) => ({ ...w })));
  }

  deleteWallet(walletId: string, owner: string) {
    return this.call('deleteWallet', [walletId, owner], () => {
      const gone = this.wallets.filter((w) => w.id === walletId && w.user_id === owner);
      this.wallets = this.wallets.filter((w) => !gone.includes(w));
      return gone;
    });
  }

  listTransactions() {
    return this.call('listTransactions', undefined, () => [...this.transactions]);
  }

  findTransactionByHash(hash: string) {
    return this.call<{ id: string }>('findTransactionByHash', hash, () => {
      const found = this.transactions.find((t) => t.transaction_hash === hash);
      return found ? { id: found.id } : null;
    });
  }

  recordTransaction(record: NewTransactionRecord) {
    return this.call<never>('recordTransaction', record, () => {
      this.transactions.unshift({
        ...(record as TransactionRecord),
        id: `tx-${this.transactions.length + 1}`,
        created_at: '2026-01-01T12:00:00Z',
      });
      return null;
    });
  }

  findAdminRole(id: string) {
    return this.call<{ role: string }>('findAdminRole', id, () => (this.admins.has(id) ? { role: 'admin' } : null));
  }

  async invokeFunction<T = unknown>(name: FunctionName, body: Record<string, unknown>): Promise<FunctionResult<T>> {
    this.calls.push(`invokeFunction ${name} ${JSON.stringify(body)}`);
    await yieldOnce();
    const handler = this.handlers.get(name);
    if (!handler) throw new Error(`no handler for ${name} in the fake backend`);
    return (await handler(body)) as FunctionResult<T>;
  }
}
