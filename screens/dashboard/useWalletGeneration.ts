import { useState } from 'preact/hooks';
import { judgeFunctionReply, logDiagnostic, type WalletType } from '../../backend';
import { error as showError, success } from '../../presentation';
import type { DashboardBackend } from './dashboardBackend';
import { chainNameOf } from './walletDisplay';

/** The generator's request: one press, one call; the outcome is a toast and, on success, `onSuccess`. */
export function useWalletGeneration(backend: Pick<DashboardBackend, 'invokeFunction'>, onSuccess: () => void) {
  const [busy, setBusy] = useState(false);
  const generate = async (walletType: WalletType) => {
    setBusy(true);
    try {
      const result = await backend.invokeFunction('generate-wallet', { walletType });
      const outcome = judgeFunctionReply(result, 'Failed to generate wallet');
      if (outcome.ok) {
        success(`${chainNameOf(walletType)} wallet created successfully!`);
        onSuccess();
      } else {
        logDiagnostic('Wallet generation error:', outcome.message);
        showError(outcome.message);
      }
    } finally {
      setBusy(false);
    }
  };
  return { busy, generate };
}
