import type { WalletType } from '../../backend';
import { Button, Card } from '../../presentation';
import { walletKind } from './walletKinds';
import './WalletGenerator.css';

interface GeneratorConfirmProps {
  walletType: WalletType;
  busy: boolean;
  onGenerate: () => void;
  onBack: () => void;
}

/** The chosen kind, and the two buttons that create the wallet or return to the choice. */
export function GeneratorConfirm({ walletType, busy, onGenerate, onBack }: GeneratorConfirmProps) {
  const { name, colour, Icon } = walletKind(walletType);
  return (
    <Card class="frosted-card generator__confirm" style={{ '--type-colour': `var(--${colour})` }}>
      <div class="generator__confirm-head">
        <div class={`generator__circle generator__circle--small tint-${colour}`}>
          <Icon size={24} />
        </div>
        <h2 class="generator__name text-lg font-bold">{name} Wallet</h2>
        <p class="text-xs text-muted">AES-256 encrypted</p>
      </div>
      <div class="generator__buttons">
        <Button class="generator__button brand-gradient gradient-fill" disabled={busy} onClick={onGenerate}>
          {busy ? 'Generating...' : 'Generate Wallet'}
        </Button>
        <Button variant="outline" class="generator__button" disabled={busy} onClick={onBack}>
          Back
        </Button>
      </div>
    </Card>
  );
}
