import type { WalletType } from '../../backend';
import { BitcoinIcon, WalletIcon } from '../../presentation';

/** How each kind of wallet is drawn where one is chosen or named. */
export interface WalletKind {
  type: WalletType;
  name: 'Bitcoin' | 'Ethereum';
  colour: 'secondary' | 'accent';
  Icon: typeof WalletIcon;
}

export const walletKinds: readonly WalletKind[] = [
  { type: 'bitcoin', name: 'Bitcoin', colour: 'secondary', Icon: BitcoinIcon },
  { type: 'ethereum', name: 'Ethereum', colour: 'accent', Icon: WalletIcon },
];

export function walletKind(type: WalletType): WalletKind {
  return walletKinds.find((kind) => kind.type === type) ?? walletKinds[1]!;
}
