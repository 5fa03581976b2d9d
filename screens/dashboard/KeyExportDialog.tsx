import type { WalletType } from '../../backend';
import {
  Button,
  CopyIcon,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogHeader,
  DialogTitle,
  EyeIcon,
  EyeOffIcon,
  KeyIcon,
  success,
} from '../../presentation';
import { useBackend } from '../backendContext';
import { copyText } from './clipboard';
import { KeyWarning } from './KeyWarning';
import { useKeyExport } from './useKeyExport';
import './dashboard.css';
import './dialogs.css';
import './KeyExportDialog.css';

export interface KeyExportDialogProps {
  walletId: string;
  walletType: WalletType;
  /** The owner of the wallet, from its `user_id`. */
  walletUserId: string;
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

/** Reveals a wallet's private key after the user acknowledges the risks. */
export function KeyExportDialog({ walletId, walletType, walletUserId, open, onOpenChange }: KeyExportDialogProps) {
  const exporter = useKeyExport(useBackend(), walletId, walletUserId);
  const { privateKey } = exporter;
  const close = (next: boolean) => {
    if (next) return;
    exporter.forget();
    onOpenChange(false);
  };
  const copyKey = () => {
    if (!privateKey) return;
    copyText(privateKey);
    success('Private key copied to clipboard');
  };
  return (
    <Dialog open={open} onOpenChange={close}>
      <DialogContent class="wallet-dialog" data-testid="key-dialog">
        <DialogHeader>
          <DialogTitle class="key-export__title">
            <KeyIcon size={20} class="icon-primary" />
            Export Private Key
          </DialogTitle>
          <DialogDescription>Decrypt and view your {walletType} wallet private key</DialogDescription>
        </DialogHeader>
        <div class="key-export__body">
          <KeyWarning />
          {!exporter.revealed && (
            <label class="key-export__ack text-sm">
              <input
                type="checkbox"
                class="key-export__checkbox"
                checked={exporter.acknowledged}
                onChange={(event) => exporter.setAcknowledged(event.currentTarget.checked)}
              />
              <span>I understand the risks and need to access my private key for backup or export purposes</span>
            </label>
          )}
          {exporter.revealed && privateKey && (
            <div class="key-export__reveal">
              <div class="notice-panel tint-secondary tint-border">
                <div class="key-export__key-head">
                  <span class="text-sm font-medium">Your Private Key</span>
                  <Button variant="ghost" size="sm" onClick={copyKey}>
                    <CopyIcon />
                    Copy
                  </Button>
                </div>
                <p class="key-export__key font-mono text-sm break-all" data-testid="private-key">
                  {privateKey}
                </p>
              </div>
              <p class="text-xs text-muted">
                ⚠️ Make sure to store this in a secure location. Once you close this dialog, you'll need to decrypt
                again to view it.
              </p>
            </div>
          )}
          {exporter.revealed ? (
            <div class="key-export__buttons key-export__buttons--single">
              <Button variant="outline" onClick={() => close(false)}>
                <EyeOffIcon />
                Close &amp; Clear
              </Button>
            </div>
          ) : (
            <div class="key-export__buttons">
              <Button disabled={exporter.busy || !exporter.acknowledged} onClick={() => void exporter.reveal()}>
                {exporter.busy ? (
                  'Decrypting...'
                ) : (
                  <>
                    <EyeIcon />
                    Reveal Private Key
                  </>
                )}
              </Button>
              <Button variant="outline" onClick={() => close(false)}>
                Cancel
              </Button>
            </div>
          )}
        </div>
      </DialogContent>
    </Dialog>
  );
}
