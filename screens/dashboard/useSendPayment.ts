import { useState } from 'preact/hooks';
import { judgeFunctionReply, logDiagnostic, type WalletType } from '../../backend';
import { error as showError, loading, success } from '../../presentation';
import type { DashboardBackend } from './dashboardBackend';
import { readLeadingNumber } from './leadingNumber';

export interface Payment {
  walletType: WalletType;
  walletId: string;
  recipient: string;
  amount: string;
}

/**
 * The send request: checks the entries, then one call per press with a progress toast
 * that the outcome replaces in place. Resolves true when the payment went out.
 */
export function useSendPayment(backend: Pick<DashboardBackend, 'invokeFunction'>) {
  const [busy, setBusy] = useState(false);
  const send = async ({ walletType, walletId, recipient, amount }: Payment): Promise<boolean> => {
    if (recipient === '' || amount === '') {
      showError('Please fill in all fields');
      return false;
    }
    const value = readLeadingNumber(amount);
    if (!(value > 0)) {
      showError('Please enter a valid amount');
      return false;
    }
    setBusy(true);
    const progress = loading('Signing and broadcasting transaction...');
    try {
      const payment = walletType === 'bitcoin' ? 'send-btc-transaction' : 'send-eth-transaction';
      const result = await backend.invokeFunction(payment, { wallet_id: walletId, to_address: recipient, amount: value });
      const outcome = judgeFunctionReply<{ transaction_hash: string }>(result, 'Failed to send transaction');
      if (!outcome.ok) {
        logDiagnostic('Transaction error:', outcome.message);
        showError(outcome.message, progress);
        return false;
      }
      success(`Transaction sent! Hash: ${String(outcome.reply.transaction_hash ?? '').slice(0, 10)}...`, progress);
      return true;
    } finally {
      setBusy(false);
    }
  };
  return { busy, send };
}
