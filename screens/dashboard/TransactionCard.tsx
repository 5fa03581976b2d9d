import {
  ArrowDownToLineIcon,
  ArrowUpFromLineIcon,
  Badge,
  Card,
  CircleCheckIcon,
  CircleXIcon,
  ClockIcon,
  ExternalLinkIcon,
} from '../../presentation';
import { capitalise } from './capitalise';
import { localDateTime, statusLook, type StatusLook } from './transactionDisplay';
import type { ShownRecord } from './useTransactions';
import './dashboard.css';
import './TransactionHistory.css';

const statusIcons: Record<StatusLook['icon'], typeof ClockIcon> = {
  check: CircleCheckIcon,
  clock: ClockIcon,
  cross: CircleXIcon,
};

/** One recorded transaction: direction, type and status, amount, addresses, time and note. */
export function TransactionCard({ record }: { record: ShownRecord }) {
  const receive = record.transaction_type === 'receive';
  const look = statusLook(String(record.status));
  const StatusIcon = statusIcons[look.icon];
  return (
    <Card class="frosted-card transition-colors record-card" data-testid="record-card">
      <div class="record-card__main">
        <div class={`icon-tile record-card__tile ${receive ? 'tint-primary icon-primary' : 'tint-secondary icon-secondary'}`}>
          {receive ? <ArrowDownToLineIcon size={20} /> : <ArrowUpFromLineIcon size={20} />}
        </div>
        <div class="record-card__details">
          <div class="record-card__title">
            <h3 class="text-base font-semibold">{capitalise(String(record.transaction_type))}</h3>
            <Badge variant={look.badge}>{capitalise(String(record.status))}</Badge>
          </div>
          <div class="record-card__lines text-sm">
            <p class={`${receive ? 'icon-primary' : 'icon-secondary'}`} data-testid="record-amount">
              {receive ? '+' : '-'}
              {record.amount} {record.currency}
            </p>
            <div class="record-card__addresses text-xs text-muted">
              <p class="truncate">
                <span class="font-medium">From:</span> {record.from_address}
              </p>
              <p class="truncate">
                <span class="font-medium">To:</span> {record.to_address}
              </p>
              {record.transaction_hash && (
                <p class="record-card__hash">
                  <span class="font-medium">Hash:</span>
                  <span class="truncate">{record.transaction_hash}</span>
                  <ExternalLinkIcon size={12} aria-hidden="true" />
                </p>
              )}
            </div>
            <p class="record-card__time text-xs text-muted">
              <ClockIcon size={12} />
              {localDateTime(record.created_at)}
            </p>
          </div>
          {record.notes && <p class="record-card__note text-xs text-muted">Note: {record.notes}</p>}
        </div>
      </div>
      <StatusIcon size={16} class={`record-card__status record-card__status--${look.icon}`} />
    </Card>
  );
}
