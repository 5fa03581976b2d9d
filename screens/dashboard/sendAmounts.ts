import type { WalletType } from '../../backend';
import { readLeadingNumber } from './leadingNumber';

/** The network fee shown for an Ethereum payment, in ETH; never sent to the service. */
export const ETH_FEE_ESTIMATE = '0.00042';

/**
 * The amount "Max" fills in: for Ethereum the balance less the fee estimate, never
 * below zero, with eight decimals; for Bitcoin the balance text as it is.
 */
export function maxAmount(walletType: WalletType, balance: string): string {
  if (walletType === 'bitcoin') return balance;
  const rest = readLeadingNumber(balance) - readLeadingNumber(ETH_FEE_ESTIMATE);
  return Math.max(0, rest).toFixed(8);
}

/** Amount plus fee estimate with eight decimals, or null while the amount is not above 0. */
export function totalCost(amount: string): string | null {
  const value = readLeadingNumber(amount);
  if (amount === '' || !(value > 0)) return null;
  return (value + readLeadingNumber(ETH_FEE_ESTIMATE)).toFixed(8);
}
