import type { BadgeVariant } from '../../presentation';

/**
 * A recorded amount as text. A number is written the way JavaScript writes numbers:
 * the shortest text that reads back as the same double, in exponent form below 1e-6
 * and from 1e21 on. Text stays as it is; nothing at all reads "0".
 */
export function amountText(amount: unknown): string {
  if (amount === undefined || amount === null) return '0';
  const text = String(amount);
  return text === '' ? '0' : text;
}

export type StatusLook = { badge: BadgeVariant; icon: 'check' | 'clock' | 'cross' };

/** Badge variant and status icon of a record's status; unknown states look pending. */
export function statusLook(status: string): StatusLook {
  if (status === 'completed') return { badge: 'default', icon: 'check' };
  if (status === 'failed') return { badge: 'destructive', icon: 'cross' };
  return { badge: 'secondary', icon: 'clock' };
}

/** The time of a record in the user's zone and locale, seconds included. */
export function localDateTime(createdAt: string, locale?: string): string {
  return new Date(createdAt).toLocaleString(locale);
}
