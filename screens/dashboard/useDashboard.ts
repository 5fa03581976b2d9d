import { useCallback, useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { logDiagnostic, type Wallet, type WalletType } from '../../backend';
import { error as showError, success } from '../../presentation';
import { navigate } from '../routing/navigation';
import type { DashboardBackend } from './dashboardBackend';
import type { RefreshSink } from './refreshPass';
import { refreshWalletData } from './refreshQueue';
import { sortByBalance } from './walletDisplay';

export interface ReceiveTarget {
  address: string;
  walletType: WalletType;
}
export interface SendTarget extends ReceiveTarget {
  walletId: string;
  balance: Wallet['balance'];
}
export interface KeyTarget {
  walletId: string;
  walletType: WalletType;
  walletUserId: string;
}

/**
 * The dashboard's state and operations. Answers that arrive after the screen is gone
 * change nothing on it; their toasts still show, and a running pass still records.
 */
export function useDashboard(backend: DashboardBackend) {
  const [wallets, setWallets] = useState<Wallet[]>([]);
  const [loading, setLoading] = useState(true);
  const [generatorShown, setGeneratorShown] = useState(false);
  const [receiveTarget, setReceiveTarget] = useState<ReceiveTarget | null>(null);
  const [sendTarget, setSendTarget] = useState<SendTarget | null>(null);
  const [keyTarget, setKeyTarget] = useState<KeyTarget | null>(null);
  const [historyVersion, setHistoryVersion] = useState(0);

  const alive = useRef(true);
  useEffect(() => () => void (alive.current = false), []);
  const current = useRef(wallets);
  current.current = wallets;

  const loadWallets = useCallback(async () => {
    const { data, error } = await backend.listWallets();
    if (error) {
      showError('Failed to load wallets');
      logDiagnostic('Load wallets error:', error);
    }
    if (!alive.current) return;
    if (!error) setWallets(sortByBalance(data ?? []));
    setLoading(false);
  }, [backend]);

  const sink = useMemo<RefreshSink>(
    () => ({
      mergeBalance: (walletId, balance) => {
        if (!alive.current) return;
        setWallets((list) => sortByBalance(list.map((w) => (w.id === walletId ? { ...w, ...balance } : w))));
      },
      passEnded: () => {
        if (alive.current) setHistoryVersion((version) => version + 1);
      },
    }),
    [],
  );
  const startRefresh = useCallback(
    () => refreshWalletData(backend, { wallets: () => current.current, sink }),
    [backend, sink],
  );

  useEffect(() => void loadWallets(), [loadWallets]);

  // A pass follows every change in the number of wallets, except to none.
  const counted = useRef(0);
  useEffect(() => {
    if (wallets.length !== counted.current && wallets.length !== 0) startRefresh();
    counted.current = wallets.length;
  }, [wallets, startRefresh]);

  const confirmDeleteWallet = useCallback(
    async (walletId: string, walletType: string) => {
      if (!window.confirm(`Are you sure you want to delete this ${walletType} wallet?`)) return;
      try {
        const { user } = await backend.fetchUser();
        if (!user) {
          showError('You must be logged in to delete a wallet');
          return;
        }
        const { data, error } = await backend.deleteWallet(walletId, user.id);
        if (error) {
          logDiagnostic('Delete error:', error);
          showError(`Delete failed: ${error.message}`);
          return;
        }
        if (!data || data.length === 0) {
          showError("Wallet not found or you don't have permission to delete it");
          return;
        }
        success('Wallet deleted successfully');
        await loadWallets();
      } catch (thrown) {
        logDiagnostic('Delete exception:', thrown);
        const message = thrown instanceof Error && thrown.message ? thrown.message : 'Unknown error';
        showError(`Failed to delete wallet: ${message}`);
      }
    },
    [backend, loadWallets],
  );

  const signOut = useCallback(async () => {
    try {
      await backend.endSession();
    } catch (thrown) {
      logDiagnostic('Sign out error:', thrown);
    }
    navigate('/auth');
  }, [backend]);

  // The pass waits for the reload: a reload answering after the pass had merged a balance
  // would put the card back to no balance until the next pass.
  const onTransactionComplete = useCallback(() => {
    void loadWallets().then(startRefresh);
    setHistoryVersion((version) => version + 1);
  }, [loadWallets, startRefresh]);

  return {
    wallets,
    loading,
    historyVersion,
    generatorShown,
    receiveTarget,
    sendTarget,
    keyTarget,
    showGenerator: () => setGeneratorShown(true),
    generatorCancelled: () => setGeneratorShown(false),
    generatorSucceeded: () => {
      if (alive.current) setGeneratorShown(false);
      void loadWallets();
    },
    openReceive: (w: Wallet) => setReceiveTarget({ address: w.address, walletType: w.wallet_type }),
    openSend: (w: Wallet) =>
      setSendTarget({ address: w.address, walletType: w.wallet_type, walletId: w.id, balance: w.balance }),
    openKey: (w: Wallet) => setKeyTarget({ walletId: w.id, walletType: w.wallet_type, walletUserId: w.user_id }),
    closeReceive: () => setReceiveTarget(null),
    closeSend: () => setSendTarget(null),
    closeKey: () => setKeyTarget(null),
    confirmDeleteWallet,
    signOut,
    onTransactionComplete,
  };
}
