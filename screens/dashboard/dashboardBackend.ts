import type { BackendClient } from '../../backend';

/** The operations of the backend client that the dashboard and its views use. */
export type DashboardBackend = Pick<
  BackendClient,
  | 'currentSession'
  | 'fetchUser'
  | 'endSession'
  | 'listWallets'
  | 'deleteWallet'
  | 'listTransactions'
  | 'findTransactionByHash'
  | 'recordTransaction'
  | 'findAdminRole'
  | 'invokeFunction'
>;
