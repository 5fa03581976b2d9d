import { useEffect, useState } from 'preact/hooks';
import { logDiagnostic, type TransactionRecord } from '../../backend';
import { error as showError } from '../../presentation';
import type { DashboardBackend } from './dashboardBackend';
import { amountText } from './transactionDisplay';

/** A record as the history shows it: every field as stored, the amount as text. */
export type ShownRecord = TransactionRecord & { amount: string };

/** Loads the recorded transactions once, when the view is created. */
export function useTransactions(backend: Pick<DashboardBackend, 'listTransactions'>) {
  const [records, setRecords] = useState<ShownRecord[]>([]);
  const [loading, setLoading] = useState(true);
  useEffect(() => {
    let alive = true;
    void backend.listTransactions().then(({ data, error }) => {
      if (error) {
        logDiagnostic('Load transactions error:', error);
        showError('Failed to load transaction history');
      }
      if (!alive) return;
      if (!error) setRecords((data ?? []).map((row) => ({ ...row, amount: amountText(row.amount) })));
      setLoading(false);
    });
    return () => void (alive = false);
  }, [backend]);
  return { records, loading };
}
