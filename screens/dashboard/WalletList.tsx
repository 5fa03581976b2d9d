import type { Wallet } from '../../backend';
import { Button, Card, ShieldIcon } from '../../presentation';
import { WalletCard, type WalletActions } from './WalletCard';
import './dashboard.css';
import './DashboardScreen.css';

interface WalletListProps {
  wallets: Wallet[];
  loading: boolean;
  actions: WalletActions;
  onNew: () => void;
}

/** The "Wallets" tab: its heading with "+ New", then loading, the empty card or the wallets. */
export function WalletList({ wallets, loading, actions, onNew }: WalletListProps) {
  return (
    <div class="dashboard__wallets">
      <div class="dashboard__wallets-head">
        <h2 class="text-sm font-bold">Wallet Addresses</h2>
        <Button class="compact-button brand-gradient gradient-fill" onClick={onNew}>
          + New
        </Button>
      </div>
      {loading ? (
        <Card class="frosted-card dashboard__notice text-muted">Loading wallets...</Card>
      ) : wallets.length === 0 ? (
        <Card class="frosted-card dashboard__empty">
          <ShieldIcon size={48} class="icon-muted" />
          <h3 class="dashboard__empty-title text-base font-semibold">No Wallets Yet</h3>
          <p class="dashboard__empty-line text-xs text-muted">Generate your first secure wallet</p>
          <Button class="dashboard__empty-action brand-gradient gradient-fill" onClick={onNew}>
            Generate Wallet
          </Button>
        </Card>
      ) : (
        wallets.map((wallet) => <WalletCard key={wallet.id} wallet={wallet} actions={actions} />)
      )}
    </div>
  );
}
