import { useEffect, useRef, useState } from 'preact/hooks';
import { judgeFunctionReply, logDiagnostic } from '../../backend';
import { error as showError, success } from '../../presentation';
import type { DashboardBackend } from './dashboardBackend';

type KeyBackend = Pick<DashboardBackend, 'fetchUser' | 'findAdminRole' | 'invokeFunction'>;

/**
 * The key export's state. The key lives only here: a reveal that ends after the
 * dialog is gone drops it unseen, and closing forgets it before anything else.
 */
export function useKeyExport(backend: KeyBackend, walletId: string, walletUserId: string) {
  const [userId, setUserId] = useState<string | null>(null);
  const [admin, setAdmin] = useState(false);
  const [acknowledged, setAcknowledged] = useState(false);
  const [busy, setBusy] = useState(false);
  const [privateKey, setPrivateKey] = useState<string | null>(null);
  const shown = useRef(true);

  useEffect(() => {
    void (async () => {
      try {
        const { user } = await backend.fetchUser();
        if (!user || !shown.current) return;
        setUserId(user.id);
        const { data } = await backend.findAdminRole(user.id);
        if (shown.current) setAdmin(data !== null && data !== undefined);
      } catch (thrown) {
        logDiagnostic('Admin check error:', thrown);
      }
    })();
    return () => void (shown.current = false);
  }, [backend]);

  const reveal = async () => {
    setBusy(true);
    const asAdmin = admin && walletUserId !== '' && walletUserId !== userId;
    try {
      const result = asAdmin
        ? await backend.invokeFunction('admin-decrypt-wallet', { walletId, userId: walletUserId })
        : await backend.invokeFunction('decrypt-wallet-key', { walletId });
      const outcome = judgeFunctionReply<{ privateKey: string }>(result, 'Failed to decrypt private key');
      if (!outcome.ok) {
        logDiagnostic('Decryption error:', outcome.message);
        showError(outcome.message);
        return;
      }
      if (shown.current) setPrivateKey(String(outcome.reply.privateKey ?? ''));
      success(asAdmin ? 'Private key decrypted (admin access)' : 'Private key decrypted');
    } finally {
      setBusy(false);
    }
  };

  /** Forgets the key and the acknowledgement; the owner then discards the dialog. */
  const forget = () => {
    setPrivateKey(null);
    setAcknowledged(false);
  };

  return { acknowledged, setAcknowledged, busy, privateKey, revealed: privateKey !== null, reveal, forget };
}
