import { AuthRequests, type FetchFunction } from './authRequests';
import { logDiagnostic } from './diagnosticLog';
import type {
  AuthListener,
  AuthSubscription,
  BackendError,
  FunctionName,
  NewTransactionRecord,
  Session,
  TransactionRecord,
  User,
  Wallet,
} from './records';
import { RefreshTicker, type PageVisibility } from './refreshTicker';
import { invokeFunction, type FunctionResult } from './remoteFunctions';
import { SessionKeeper } from './sessionKeeper';
import { SessionStore } from './sessionStore';
import { buildTimeSettings, deriveConnection, type BackendSettings, type Connection } from './settings';
import { Tables, type TableResult } from './tables';

export interface BackendClientOptions {
  /** Defaults to the settings of the page build. */
  settings?: BackendSettings;
  /** Defaults to the engine's `fetch`. */
  fetch?: FetchFunction;
  /** Defaults to the page's `document`. */
  page?: PageVisibility;
}

export interface AuthResult {
  user: User | null;
  session: Session | null;
  error: BackendError | null;
}

/**
 * Creates the one client of the backend service and starts restoring the stored session.
 * Throws, after writing the reason to the diagnostic log, when the settings are unusable.
 */
export function createBackendClient(options: BackendClientOptions = {}): BackendClient {
  let connection: Connection;
  try {
    connection = deriveConnection(options.settings ?? buildTimeSettings());
  } catch (thrown) {
    logDiagnostic('Backend client error:', thrown);
    throw thrown;
  }
  const fetcher: FetchFunction = options.fetch ?? ((input, init) => globalThis.fetch(input, init));
  return new BackendClient(connection, fetcher, options.page ?? document);
}

export class BackendClient {
  private readonly requests: AuthRequests;
  private readonly keeper: SessionKeeper;
  private readonly tables: Tables;
  private readonly ticker: RefreshTicker;
  /** Settles when the start-up restore has finished, whatever its outcome. */
  private readonly restored: Promise<void>;

  constructor(
    private readonly connection: Connection,
    private readonly fetcher: FetchFunction,
    private readonly page: PageVisibility,
  ) {
    this.requests = new AuthRequests(connection, fetcher);
    this.keeper = new SessionKeeper(this.requests, new SessionStore(localStorage, connection.storageKey), connection.lockName);
    this.tables = new Tables(connection, fetcher, () => this.bearerToken());
    this.ticker = new RefreshTicker(() => this.keeper.tick());
    this.restored = this.keeper.lock
      .run(() => this.keeper.restore())
      .catch((thrown: unknown) => logDiagnostic('Session restore error:', thrown));
    void this.restored.then(() => this.watchVisibility());
  }

  /** The storage entry that holds the session. */
  get storageKey(): string {
    return this.connection.storageKey;
  }

  async createAccount(email: string, password: string, redirectTo: string): Promise<AuthResult> {
    const answer = await this.requests.signUp(email, password, redirectTo);
    if (answer.session) await this.keeper.signedIn(answer.session);
    return answer;
  }

  async signInWithEmail(email: string, password: string): Promise<AuthResult> {
    const answer = await this.requests.signInWithPassword(email, password);
    if (answer.session) await this.keeper.signedIn(answer.session);
    return answer;
  }

  async currentSession(): Promise<{ session: Session | null; error: BackendError | null }> {
    await this.restored;
    return this.keeper.lock.run(() => this.keeper.readCurrent());
  }

  async fetchUser(): Promise<{ user: User | null; error: BackendError | null }> {
    await this.restored;
    return this.keeper.lock.run(() => this.keeper.fetchUser());
  }

  async endSession(): Promise<{ error: BackendError | null }> {
    await this.restored;
    return this.keeper.lock.run(() => this.keeper.endSession());
  }

  subscribeAuthEvents(listener: AuthListener): AuthSubscription {
    const subscriber = this.keeper.events.add(listener);
    const sendInitial = async (): Promise<void> => {
      await this.restored;
      await this.keeper.lock.run(async () => {
        let session: Session | null = null;
        try {
          const current = await this.keeper.readCurrent();
          if (current.error) logDiagnostic('Initial session error:', current.error);
          session = current.session;
        } catch (thrown) {
          logDiagnostic('Initial session error:', thrown);
        }
        await subscriber.sendToThis('INITIAL_SESSION', session);
      });
    };
    // A failing listener has been logged already and nobody waits for this event.
    sendInitial().catch(() => undefined);
    return subscriber.subscription;
  }

  listWallets(): Promise<TableResult<Wallet[]>> {
    return this.tables.listWallets();
  }

  deleteWallet(walletId: string, userId: string): Promise<TableResult<Wallet[]>> {
    return this.tables.deleteWallet(walletId, userId);
  }

  listTransactions(): Promise<TableResult<TransactionRecord[]>> {
    return this.tables.listTransactions();
  }

  findTransactionByHash(hash: string): Promise<TableResult<{ id: string }>> {
    return this.tables.findTransactionByHash(hash);
  }

  recordTransaction(record: NewTransactionRecord): Promise<TableResult<never>> {
    return this.tables.recordTransaction(record);
  }

  findAdminRole(userId: string): Promise<TableResult<{ role: string }>> {
    return this.tables.findAdminRole(userId);
  }

  async invokeFunction<T = unknown>(name: FunctionName, body: Record<string, unknown>): Promise<FunctionResult<T>> {
    return invokeFunction<T>(this.connection, this.fetcher, await this.bearerToken(), name, body);
  }

  /** The access token of the session in force, else the anonymous key. */
  private async bearerToken(): Promise<string> {
    try {
      const { session } = await this.currentSession();
      return session?.access_token ?? this.connection.anonKey;
    } catch {
      // Only a failing auth listener raises here; it has been logged already.
      return this.connection.anonKey;
    }
  }

  private watchVisibility(): void {
    const visible = (): boolean => this.page.visibilityState === 'visible';
    this.page.addEventListener('visibilitychange', () => {
      if (!visible()) {
        this.ticker.stop();
        return;
      }
      this.ticker.start();
      this.keeper.lock
        .run(async () => {
          if (visible()) await this.keeper.restore();
        })
        .catch((thrown: unknown) => logDiagnostic('Session restore error:', thrown));
    });
    if (visible()) this.ticker.start();
  }
}
