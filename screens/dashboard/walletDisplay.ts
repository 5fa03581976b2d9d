import type { Wallet, WalletType } from '../../backend';
import { readLeadingNumber } from './leadingNumber';

/** "BTC" for a Bitcoin wallet, "ETH" for any other. */
export function unitOf(walletType: WalletType | string): 'BTC' | 'ETH' {
  return walletType === 'bitcoin' ? 'BTC' : 'ETH';
}

/** "Bitcoin" for a Bitcoin wallet, "Ethereum" for any other. */
export function chainNameOf(walletType: WalletType | string): 'Bitcoin' | 'Ethereum' {
  return walletType === 'bitcoin' ? 'Bitcoin' : 'Ethereum';
}

/** The balance exactly as held, "0" before the first lookup. */
export function rawBalance(balance: Wallet['balance']): string {
  return balance === undefined || balance === null || balance === '' ? '0' : String(balance);
}

/**
 * A balance to sort by. Text that does not start with a number counts as nothing
 * held, like a wallet not looked up yet.
 */
export function balanceValue(balance: Wallet['balance']): number {
  const value = readLeadingNumber(rawBalance(balance));
  return Number.isNaN(value) ? 0 : value;
}

/**
 * The balance pill's text: twelve decimals of the exact double, a tie away from
 * zero (what `toFixed` does), then the trailing zeros and a bare point trimmed.
 * The decimals always exist, so the trim never reaches the integer part.
 */
export function formatBalance(balance: Wallet['balance']): string {
  const fixed = balanceValue(balance).toFixed(12);
  return fixed.includes('e') ? fixed : fixed.replace(/\.?0+$/, '');
}

/** Stable re-sort by balance, highest first, starting from the list's current order. */
export function sortByBalance(wallets: readonly Wallet[]): Wallet[] {
  return [...wallets].sort((a, b) => balanceValue(b.balance) - balanceValue(a.balance));
}

/** The first 12 characters, "..." and the last 8, each taken whatever the length. */
export function shortenAddress(address: string): string {
  return `${address.slice(0, 12)}...${address.slice(-8)}`;
}
