// The records that cross the boundary between the backend client and the screens.

/** The account object of the auth service, kept as received; only `id` is read. */
export interface User {
  id: string;
  [field: string]: unknown;
}

/**
 * The signed-in state as the auth service issued it, kept whole. `expires_at` is
 * filled in by the client when the service left it out.
 */
export interface Session {
  access_token: string;
  refresh_token: string;
  expires_in: number;
  /** Seconds since 1970-01-01 UTC. */
  expires_at: number;
  user: User;
  [field: string]: unknown;
}

/** The failure value of every backend operation; operations never raise on a service failure. */
export interface BackendError {
  /** What the screens show to the user. */
  message: string;
  /** Status of the service's answer, 0 when there was none. */
  status: number;
  code: string;
  details: string;
  hint: string;
  /** Set when repeating the same request may succeed (no answer, gateway trouble, unreadable 2xx body). */
  retryable?: boolean;
  /** For a weak-password refusal: the service's reasons ("length", "characters", "pwned"). */
  reasons?: string[];
  /** The service's answer, kept for the diagnostic log only (relay and non-2xx function failures). */
  response?: Response;
}

export type AuthEvent = 'INITIAL_SESSION' | 'SIGNED_IN' | 'TOKEN_REFRESHED' | 'SIGNED_OUT';

/** Called for every auth event; the client awaits it before going on. */
export type AuthListener = (event: AuthEvent, session: Session | null) => void | Promise<void>;

export interface AuthSubscription {
  /** After this the listener receives nothing more. */
  unsubscribe(): void;
}

export type WalletType = 'bitcoin' | 'ethereum';
export type CurrencyCode = 'BTC' | 'ETH';

export interface TokenBalance {
  symbol: string;
  balance: string | number;
}

/** A row of `user_wallets`, plus the fields a balance lookup merges in on the client. */
export interface Wallet {
  id: string;
  user_id: string;
  wallet_type: WalletType;
  address: string;
  created_at: string;
  balance?: string | number;
  tokenBalances?: TokenBalance[];
  totalAssets?: number;
  [column: string]: unknown;
}

export type TransactionType = 'send' | 'receive';
export type TransactionStatus = 'completed' | 'pending' | 'failed';

/** A row of `transactions`. */
export interface TransactionRecord {
  id: string;
  user_id: string;
  wallet_id: string;
  transaction_hash: string;
  transaction_type: TransactionType;
  from_address: string;
  to_address: string;
  amount: number | string | null;
  currency: CurrencyCode;
  status: TransactionStatus;
  notes?: string | null;
  created_at: string;
  [column: string]: unknown;
}

/** The fields the client writes when it records a transaction; `amount` is the chain's value as reported. */
export type NewTransactionRecord = Pick<
  TransactionRecord,
  'user_id' | 'wallet_id' | 'transaction_hash' | 'transaction_type' | 'from_address' | 'to_address' | 'currency' | 'status'
> & { amount: unknown };

export interface ChainTransaction {
  hash: string;
  from: string;
  to: string;
  value: unknown;
}

/** The reply of `fetch-eth-data` and `fetch-btc-data`. */
export interface AddressData {
  balance: string | number;
  tokenBalances?: TokenBalance[];
  totalAssets?: number;
  transactions?: ChainTransaction[];
}

/** The names of the seven remote functions. */
export type FunctionName =
  | 'generate-wallet'
  | 'decrypt-wallet-key'
  | 'admin-decrypt-wallet'
  | 'fetch-eth-data'
  | 'fetch-btc-data'
  | 'send-btc-transaction'
  | 'send-eth-transaction';

/** Currency code and remote functions belonging to each wallet type. */
export const walletTypes: Readonly<
  Record<WalletType, { currency: CurrencyCode; lookup: FunctionName; payment: FunctionName }>
> = {
  bitcoin: { currency: 'BTC', lookup: 'fetch-btc-data', payment: 'send-btc-transaction' },
  ethereum: { currency: 'ETH', lookup: 'fetch-eth-data', payment: 'send-eth-transaction' },
};
