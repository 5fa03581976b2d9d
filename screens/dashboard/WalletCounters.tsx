import type { Wallet } from '../../backend';
import { BitcoinIcon, Card, ShieldIcon, WalletIcon } from '../../presentation';
import './dashboard.css';
import './DashboardScreen.css';

interface Counter {
  label: string;
  Icon: typeof ShieldIcon;
  colour: 'primary' | 'secondary' | 'accent';
  count: (wallets: Wallet[]) => number;
}

const counters: Counter[] = [
  { label: 'Total', Icon: ShieldIcon, colour: 'primary', count: (w) => w.length },
  { label: 'BTC', Icon: BitcoinIcon, colour: 'secondary', count: (w) => w.filter((x) => x.wallet_type === 'bitcoin').length },
  { label: 'ETH', Icon: WalletIcon, colour: 'accent', count: (w) => w.filter((x) => x.wallet_type === 'ethereum').length },
];

/** All wallets, then the Bitcoin and the Ethereum ones. */
export function WalletCounters({ wallets }: { wallets: Wallet[] }) {
  return (
    <div class="dashboard__counters">
      {counters.map(({ label, Icon, colour, count }) => (
        <Card key={label} class="frosted-card dashboard__counter" data-testid={`counter-${label}`}>
          <div class={`icon-tile tint-${colour} icon-${colour}`}>
            <Icon size={12} />
          </div>
          <p class="text-10 text-muted">{label}</p>
          <p class="dashboard__count font-bold">{count(wallets)}</p>
        </Card>
      ))}
    </div>
  );
}
