import { useState } from 'preact/hooks';
import type { WalletType } from '../../backend';
import {
  Button,
  CopyIcon,
  DialogContent,
  DialogDescription,
  DialogHeader,
  DialogTitle,
  Dialog,
  QrCodeIcon,
  success,
} from '../../presentation';
import { copyText } from './clipboard';
import { qrImageUrl } from './qrImage';
import { chainNameOf } from './walletDisplay';
import './dialogs.css';
import './ReceiveDialog.css';

export interface ReceiveDialogProps {
  address: string;
  walletType: WalletType;
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

/** A wallet's receiving address as text, to copy, or as a QR code; nothing goes to the backend. */
export function ReceiveDialog({ address, walletType, open, onOpenChange }: ReceiveDialogProps) {
  const [qrShown, setQrShown] = useState(false);
  const copyAddress = () => {
    copyText(address);
    success('Address copied to clipboard');
  };
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent class="wallet-dialog" data-testid="receive-dialog">
        <DialogHeader>
          <DialogTitle>Receive {chainNameOf(walletType)}</DialogTitle>
          <DialogDescription>Share this address to receive funds</DialogDescription>
        </DialogHeader>
        <div class="wallet-dialog__body">
          {qrShown ? (
            <div class="receive__qr">
              <div class="receive__frame">
                <img class="receive__image" src={qrImageUrl(address)} alt="QR Code" />
              </div>
              <Button variant="outline" class="receive__show-address" onClick={() => setQrShown(false)}>
                Show Address
              </Button>
            </div>
          ) : (
            <>
              <div class="wallet-dialog__field">
                <p class="text-sm font-medium">Wallet Address</p>
                <p class="receive__address font-mono text-sm break-all" data-testid="receive-address">
                  {address}
                </p>
              </div>
              <div class="wallet-dialog__row">
                <Button variant="outline" onClick={copyAddress}>
                  <CopyIcon />
                  Copy Address
                </Button>
                <Button variant="outline" onClick={() => setQrShown(true)}>
                  <QrCodeIcon />
                  Show QR Code
                </Button>
              </div>
            </>
          )}
          <div class="notice-panel tint-secondary tint-border">
            <p class="text-xs text-muted">
              <strong>Security Notice:</strong> Only share this address with people you trust. Verify the address
              carefully before sharing. Transactions on the blockchain are irreversible.
            </p>
          </div>
        </div>
      </DialogContent>
    </Dialog>
  );
}
