/**
 * The backend client: the one connection of the page to the backend service.
 *
 * Start-up: the application creates the one client with `createBackendClient()` (settings from
 * the page build) before the first screen is built. Creation throws, after logging the reason,
 * when the service address is missing, not http(s) or unparsable, or the anonymous key is empty.
 * The client at once begins to restore the stored session.
 *
 * Results: no operation raises on a failure of the service. Each resolves to its result with a
 * `BackendError` (`message` is what the user sees) or `error: null`; table results carry
 * `data`, `error` and `status`, never data and error together. A gateway failure (status 502,
 * 503 or 504) of an auth request has the message
 * "The service is temporarily unavailable (status <n>). Please try again in a moment."
 *
 * Session and auth operations (the session is kept in local storage, entry `storageKey`):
 * - `createAccount(email, password, redirectTo)` → `{ user, session, error }`. `redirectTo` is
 *   the window's origin followed by "/#/dashboard". When the service opens a session at once,
 *   it is stored and "SIGNED_IN" is sent before the call returns; otherwise `session` is null.
 * - `signInWithEmail(email, password)` → `{ user, session, error }`; on success the session is
 *   stored and "SIGNED_IN" is sent to all listeners before the call returns. A 2xx answer without
 *   tokens gives "Auth session or user missing".
 * - `currentSession()` → `{ session, error }`; renews first when the session expires within 90 s.
 *   A renewal refused by the service (a 4xx answer other than 429) drops the session with
 *   "SIGNED_OUT". An unreachable or troubled service (no answer, 5xx, 429, an unreadable error
 *   page) gives `session: null` with the error but keeps the session stored for a later try.
 * - `fetchUser()` → `{ user, error }`; "Auth session missing!" when nobody is signed in.
 * - `endSession()` → `{ error }`; signs out on every device. A 401/403/404 JSON refusal, or the
 *   service saying the session no longer exists, still counts as signed out. Unreachable service
 *   or any other failure: the error comes back and the user stays signed in.
 * - `subscribeAuthEvents(listener)` → `AuthSubscription` (call `unsubscribe()` to stop).
 *
 * Auth events, sent to listeners in subscription order; each listener is awaited:
 * - "INITIAL_SESSION" (session or null): once per new listener, after the start-up restore.
 * - "SIGNED_IN" (session): sign-in, sign-up with a session, and each restore of a stored session
 *   (at start-up and whenever the page becomes visible again).
 * - "TOKEN_REFRESHED" (session): a renewal succeeded.
 * - "SIGNED_OUT" (null): the stored session was removed (sign-out, refused renewal, unreadable
 *   stored value, the service no longer knowing the session).
 * Events are sent while the session lock is held: a listener must never await another operation
 * of the client (it would wait for itself). It may start one without awaiting it, or navigate.
 * A listener that throws is logged, the others still run, and the operation that sent the
 * event then raises that failure.
 *
 * Tables (each call first takes the bearer token through `currentSession`, falling back to the
 * anonymous key when there is no session):
 * - `listWallets()` → `Wallet[]`, newest first, whatever rows the service lets the user see.
 * - `deleteWallet(walletId, userId)` → the deleted rows; `[]` when nothing was deleted.
 * - `listTransactions()` → `TransactionRecord[]`, newest first.
 * - `findTransactionByHash(hash)` → `{ id }` or null; a hash recorded twice gives the error
 *   code "PGRST116".
 * - `recordTransaction(record)` → no data; only `error` matters.
 * - `findAdminRole(userId)` → `{ role: "admin" }` or null; two such rows give "PGRST116".
 * Network down: `status` 0 and a message "<kind>: <text>".
 *
 * Remote functions: `invokeFunction(name, body)` → `{ data, error }`. A JSON reply is parsed,
 * any other reply is given as text. No answer: "Failed to send a request to the Edge Function";
 * relay refusal: "Relay Error invoking the Edge Function"; any status outside 2xx:
 * "Edge Function returned a non-2xx status code" (the body's own `error` is then not seen).
 * The generator, send and key dialogs judge the result with `judgeFunctionReply(result,
 * fallback)`; the balance lookups only look at `error`.
 *
 * Build settings: `qrServiceBaseUrl()` is the QR-code service's base address ("" when unset).
 *
 * Diagnostic log: `logDiagnostic("<Context>:", error)` writes to the console with every
 * token, password and key field blanked out. Use it for every log entry.
 */
export { createBackendClient, BackendClient } from './backendClient';
export type { AuthResult, BackendClientOptions } from './backendClient';
export { qrServiceBaseUrl, type BackendSettings } from './settings';
export type { TableResult } from './tables';
export type { FunctionResult } from './remoteFunctions';
export type { PageVisibility } from './refreshTicker';
export { judgeFunctionReply, type FunctionOutcome } from './callerConvention';
export { logDiagnostic } from './diagnosticLog';
export { walletTypes } from './records';
export type {
  AddressData,
  AuthEvent,
  AuthListener,
  AuthSubscription,
  BackendError,
  ChainTransaction,
  CurrencyCode,
  FunctionName,
  NewTransactionRecord,
  Session,
  TokenBalance,
  TransactionRecord,
  TransactionStatus,
  TransactionType,
  User,
  Wallet,
  WalletType,
} from './records';
