import type { Wallet } from '../../backend';
import {
  ArrowDownToLineIcon,
  ArrowUpFromLineIcon,
  BitcoinIcon,
  Button,
  Card,
  KeyIcon,
  TrashIcon,
  TrendingUpIcon,
  WalletIcon,
} from '../../presentation';
import { capitalise } from './capitalise';
import { TokenBox } from './TokenBox';
import { formatBalance, rawBalance, shortenAddress, unitOf } from './walletDisplay';
import './dashboard.css';
import './WalletCard.css';

export interface WalletActions {
  onReceive(wallet: Wallet): void;
  onSend(wallet: Wallet): void;
  onKey(wallet: Wallet): void;
  onDelete(wallet: Wallet): void;
}

/** One wallet: kind, balance pill, token box, shortened address and the four actions. */
export function WalletCard({ wallet, actions }: { wallet: Wallet; actions: WalletActions }) {
  const bitcoin = wallet.wallet_type === 'bitcoin';
  const unit = unitOf(wallet.wallet_type);
  const tokens = wallet.tokenBalances ?? [];
  return (
    <Card class="frosted-card transition-colors wallet-card" data-testid="wallet-card" data-wallet-id={wallet.id}>
      <div class={`icon-tile ${bitcoin ? 'tint-secondary icon-secondary' : 'tint-accent icon-accent'}`}>
        {bitcoin ? <BitcoinIcon size={16} /> : <WalletIcon size={16} />}
      </div>
      <div class="wallet-card__body">
        <div class="wallet-card__head">
          <h3 class="text-sm font-semibold">{capitalise(String(wallet.wallet_type))}</h3>
          <div class="wallet-card__pill">
            <TrendingUpIcon size={12} class="icon-primary" />
            <span class="text-10 font-semibold" title={`${rawBalance(wallet.balance)} ${unit}`} data-testid="balance">
              {formatBalance(wallet.balance)} {unit}
            </span>
          </div>
        </div>
        {tokens.length > 0 && <TokenBox tokens={tokens} totalAssets={wallet.totalAssets} />}
        <p class="text-9 text-muted">Wallet Address</p>
        <p class="wallet-card__address font-mono text-9 break-all" data-testid="short-address">
          {shortenAddress(wallet.address)}
        </p>
        <div class="wallet-card__actions">
          <div class="wallet-card__row">
            <Button class="compact-button wallet-card__action" onClick={() => actions.onReceive(wallet)}>
              <ArrowDownToLineIcon />
              Receive
            </Button>
            <Button variant="secondary" class="compact-button wallet-card__action wallet-card__send" onClick={() => actions.onSend(wallet)}>
              <ArrowUpFromLineIcon />
              Send
            </Button>
          </div>
          <div class="wallet-card__row wallet-card__row--ruled">
            <Button variant="outline" class="compact-button wallet-card__action" onClick={() => actions.onKey(wallet)}>
              <KeyIcon />
              Key
            </Button>
            <Button variant="outline" class="compact-button wallet-card__action wallet-card__delete" onClick={() => actions.onDelete(wallet)}>
              <TrashIcon />
              Delete
            </Button>
          </div>
        </div>
      </div>
    </Card>
  );
}
