import { useState } from 'preact/hooks';
import type { WalletType } from '../../backend';
import { ArrowLeftIcon, Button, ShieldIcon } from '../../presentation';
import { useBackend } from '../backendContext';
import { GeneratorConfirm } from './GeneratorConfirm';
import { useWalletGeneration } from './useWalletGeneration';
import { walletKinds } from './walletKinds';
import './dashboard.css';
import './WalletGenerator.css';

export interface WalletGeneratorProps {
  /** Called once a wallet has been created, even when the view was left meanwhile. */
  onSuccess: () => void;
  /** Called by the top "Back", which stays enabled while a request runs. */
  onCancel: () => void;
}

/** Creates a wallet: choose a kind, confirm, and the service generates and stores its key. */
export function WalletGenerator({ onSuccess, onCancel }: WalletGeneratorProps) {
  const [chosen, setChosen] = useState<WalletType | null>(null);
  const { busy, generate } = useWalletGeneration(useBackend(), onSuccess);
  return (
    <main class="generator screen-background" data-testid="generator-screen">
      <Button variant="outline" size="sm" class="compact-button generator__back" onClick={onCancel}>
        <ArrowLeftIcon />
        Back
      </Button>
      <div class="generator__head">
        <div class="generator__badge brand-gradient-diagonal">
          <ShieldIcon size={24} />
        </div>
        <h1 class="text-xl font-bold gradient-text">Generate Secure Wallet</h1>
      </div>
      {chosen === null ? (
        <div class="generator__choices">
          {walletKinds.map(({ type, name, colour, Icon }) => (
            <button
              type="button"
              key={type}
              class="card frosted-card transition-all generator__choice"
              style={{ '--type-colour': `var(--${colour})` }}
              onClick={() => setChosen(type)}
            >
              <div class={`generator__circle generator__circle--large tint-${colour}`}>
                <Icon size={28} />
              </div>
              <h2 class="generator__name text-lg font-bold">{name}</h2>
              <p class="text-xs text-muted">Generate a secure {name} wallet</p>
            </button>
          ))}
        </div>
      ) : (
        <GeneratorConfirm walletType={chosen} busy={busy} onGenerate={() => void generate(chosen)} onBack={() => setChosen(null)} />
      )}
    </main>
  );
}
