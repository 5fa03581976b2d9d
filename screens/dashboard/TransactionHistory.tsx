import { Card, ClockIcon, ScrollArea } from '../../presentation';
import { useBackend } from '../backendContext';
import { TransactionCard } from './TransactionCard';
import { useTransactions } from './useTransactions';
import './dashboard.css';
import './TransactionHistory.css';

/** The recorded transactions, newest first; loads once, so a reload is a new view. */
export function TransactionHistory() {
  const { records, loading } = useTransactions(useBackend());
  if (loading) return <Card class="history__notice text-muted">Loading transactions...</Card>;
  if (records.length === 0) {
    return (
      <Card class="frosted-card history__empty">
        <ClockIcon size={48} class="icon-muted" />
        <h3 class="history__empty-title text-lg font-semibold">No Transactions Yet</h3>
        <p class="history__empty-line text-sm text-muted">Your transaction history will appear here</p>
      </Card>
    );
  }
  return (
    <ScrollArea class="history__scroll">
      <div class="history__list">
        {records.map((record) => (
          <TransactionCard key={record.id} record={record} />
        ))}
      </div>
    </ScrollArea>
  );
}
