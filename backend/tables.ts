import { backendError, isRecord, textField } from './backendError';
import type { FetchFunction } from './authRequests';
import type { BackendError, NewTransactionRecord, TransactionRecord, Wallet } from './records';
import { clientInfo, type Connection } from './settings';

/** Result of a table operation: data or an error, never both. */
export interface TableResult<T> {
  data: T | null;
  error: BackendError | null;
  status: number;
}

interface TableCall {
  method: 'GET' | 'POST' | 'DELETE';
  table: 'user_wallets' | 'transactions' | 'user_roles';
  query?: [string, string][];
  headers?: Record<string, string>;
  body?: unknown;
}

/** The error "0 rows" that a single-row lookup treats as "no row"; "10 rows" must not match. */
const noRows = /(^|\D)0 rows/;

/** The operations on the three tables of the service's database. */
export class Tables {
  constructor(
    private readonly connection: Connection,
    private readonly fetcher: FetchFunction,
    private readonly bearer: () => Promise<string>,
  ) {}

  listWallets(): Promise<TableResult<Wallet[]>> {
    return this.send({ method: 'GET', table: 'user_wallets', query: [['select', '*'], ['order', 'created_at.desc']] });
  }

  /** The deleted rows; an empty list when the user owns no such wallet. */
  deleteWallet(walletId: string, userId: string): Promise<TableResult<Wallet[]>> {
    return this.send({
      method: 'DELETE',
      table: 'user_wallets',
      query: [['id', `eq.${walletId}`], ['user_id', `eq.${userId}`], ['select', '*']],
      headers: { Prefer: 'return=representation' },
    });
  }

  listTransactions(): Promise<TableResult<TransactionRecord[]>> {
    return this.send({ method: 'GET', table: 'transactions', query: [['select', '*'], ['order', 'created_at.desc']] });
  }

  findTransactionByHash(hash: string): Promise<TableResult<{ id: string }>> {
    return this.sendForOneRow({
      method: 'GET',
      table: 'transactions',
      query: [['select', 'id'], ['transaction_hash', `eq.${hash}`]],
      headers: { Accept: 'application/json' },
    });
  }

  /** Inserts one row; the service answers without it. */
  recordTransaction(record: NewTransactionRecord): Promise<TableResult<never>> {
    const body = {
      user_id: record.user_id,
      wallet_id: record.wallet_id,
      transaction_hash: record.transaction_hash,
      transaction_type: record.transaction_type,
      from_address: record.from_address,
      to_address: record.to_address,
      amount: record.amount,
      currency: record.currency,
      status: record.status,
    };
    return this.send({ method: 'POST', table: 'transactions', body });
  }

  findAdminRole(userId: string): Promise<TableResult<{ role: string }>> {
    return this.sendForOneRow({
      method: 'GET',
      table: 'user_roles',
      query: [['select', 'role'], ['user_id', `eq.${userId}`], ['role', 'eq.admin']],
      headers: { Accept: 'application/json' },
    });
  }

  /** Asks for a list and accepts at most one row of it. */
  private async sendForOneRow<T>(call: TableCall): Promise<TableResult<T>> {
    const result = await this.send<unknown>(call);
    if (result.error) {
      if (noRows.test(result.error.details)) return { data: null, error: null, status: result.status };
      return failed(result.error);
    }
    if (!Array.isArray(result.data)) return result as TableResult<T>;
    if (result.data.length <= 1) return { data: (result.data[0] as T | undefined) ?? null, error: null, status: result.status };
    const count = result.data.length;
    return {
      data: null,
      status: 406,
      error: backendError({
        message: 'JSON object requested, multiple (or no) rows returned',
        status: 406,
        code: 'PGRST116',
        details: `Results contain ${count} rows, application/vnd.pgrst.object+json requires 1 row`,
      }),
    };
  }

  private async send<T>(call: TableCall): Promise<TableResult<T>> {
    const write = call.method !== 'GET';
    const headers: Record<string, string> = {
      apikey: this.connection.anonKey,
      Authorization: `Bearer ${await this.bearer()}`,
      'X-Client-Info': clientInfo,
      ...(write ? { 'Content-Profile': 'public', 'Content-Type': 'application/json' } : { 'Accept-Profile': 'public' }),
      ...call.headers,
    };
    const query = call.query ? `?${new URLSearchParams(call.query).toString()}` : '';
    const init: RequestInit = { method: call.method, headers };
    if (call.body !== undefined) init.body = JSON.stringify(call.body);

    let response: Response;
    let text: string;
    try {
      response = await this.fetcher(`${this.connection.base}rest/v1/${call.table}${query}`, init);
      text = await response.text();
    } catch (thrown) {
      return failed(noAnswer(thrown));
    }
    if (response.ok) {
      if (text === '') return { data: null, error: null, status: response.status };
      try {
        return { data: JSON.parse(text) as T, error: null, status: response.status };
      } catch (thrown) {
        return failed(noAnswer(thrown));
      }
    }
    return answerError<T>(response.status, text);
  }
}

function answerError<T>(status: number, text: string): TableResult<T> {
  if (status === 404 && text === '') return { data: null, error: null, status: 204 };
  let body: unknown;
  try {
    body = JSON.parse(text);
  } catch {
    return failed(backendError({ message: text, status }));
  }
  if (status === 404 && Array.isArray(body)) return { data: [] as T, error: null, status: 200 };
  if (!isRecord(body)) return failed(backendError({ message: text, status }));
  return failed(
    backendError({
      message: textField(body.message),
      status,
      code: textField(body.code),
      details: textField(body.details),
      hint: textField(body.hint),
    }),
  );
}

/** The request got no usable answer: "<kind>: <text>", with the trace kept for the log. */
function noAnswer(thrown: unknown): BackendError {
  if (!(thrown instanceof Error)) return backendError({ message: `FetchError: ${String(thrown)}` });
  return backendError({ message: `${thrown.name || 'FetchError'}: ${thrown.message}`, details: thrown.stack ?? '' });
}

function failed<T>(error: BackendError): TableResult<T> {
  return { data: null, error, status: error.status };
}
