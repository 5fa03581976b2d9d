import { useEffect, useRef, useState } from 'preact/hooks';
import type { Wallet, WalletType } from '../../backend';
import {
  ArrowRightIcon,
  Button,
  CircleAlertIcon,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogHeader,
  DialogTitle,
  Input,
  Label,
} from '../../presentation';
import { useBackend } from '../backendContext';
import { ETH_FEE_ESTIMATE, maxAmount, totalCost } from './sendAmounts';
import { useSendPayment } from './useSendPayment';
import { chainNameOf, unitOf } from './walletDisplay';
import './dialogs.css';
import './SendDialog.css';

export interface SendDialogProps {
  walletType: WalletType;
  fromAddress: string;
  walletId: string;
  /** The card's balance; absent before the first lookup. */
  balance: Wallet['balance'];
  onTransactionComplete?: () => void;
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

/** Sends a payment from one wallet; the service signs and broadcasts it. */
export function SendDialog(props: SendDialogProps) {
  const { walletType, fromAddress, walletId, open, onOpenChange, onTransactionComplete } = props;
  const [recipient, setRecipient] = useState('');
  const [amount, setAmount] = useState('');
  const { busy, send } = useSendPayment(useBackend());
  const unit = unitOf(walletType);
  const chain = chainNameOf(walletType);
  const balance = props.balance === undefined || props.balance === null || props.balance === '' ? null : String(props.balance);
  const ethereum = walletType !== 'bitcoin';
  const total = ethereum ? totalCost(amount) : null;
  const shown = useRef(true);
  useEffect(() => () => void (shown.current = false), []);

  const onSend = async () => {
    if (!(await send({ walletType, walletId, recipient, amount }))) return;
    // Closed while the payment ran: the dialog is gone, and asking to close again
    // could close another one opened since. The dashboard still hears of the payment.
    if (shown.current) {
      setRecipient('');
      setAmount('');
      onOpenChange(false);
    }
    onTransactionComplete?.();
  };

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent class="wallet-dialog" data-testid="send-dialog">
        <DialogHeader>
          <DialogTitle>Send {chain}</DialogTitle>
          <DialogDescription>Transfer funds from your wallet</DialogDescription>
        </DialogHeader>
        <div class="wallet-dialog__body">
          <div class="wallet-dialog__field">
            <Label htmlFor="send-from">From Address</Label>
            <Input id="send-from" class="font-mono text-sm" value={fromAddress} disabled />
          </div>
          <div class="wallet-dialog__field">
            <Label htmlFor="send-to">To Address</Label>
            <Input
              id="send-to"
              class="font-mono text-sm"
              placeholder={`Enter ${chain} address`}
              value={recipient}
              onInput={(event) => setRecipient(event.currentTarget.value)}
            />
          </div>
          <div class="wallet-dialog__field">
            <div class="send__caption">
              <Label htmlFor="send-amount">Amount</Label>
              {balance !== null && (
                <span class="text-xs text-muted">
                  Available: {balance} {unit}
                </span>
              )}
            </div>
            <div class="send__amount">
              <Input
                id="send-amount"
                type="number"
                step="0.00000001"
                class="send__amount-input"
                placeholder={`0.0 ${unit}`}
                value={amount}
                onInput={(event) => setAmount(event.currentTarget.value)}
              />
              <Button
                variant="ghost"
                size="sm"
                class="compact-button send__max"
                disabled={balance === null}
                onClick={() => balance !== null && setAmount(maxAmount(walletType, balance))}
              >
                Max
              </Button>
            </div>
          </div>
          {ethereum && (
            <div class="send__fees text-sm" data-testid="fee-panel">
              <div class="send__fee-line">
                <span class="text-muted">Estimated Gas Fee:</span>
                <span class="font-mono">{ETH_FEE_ESTIMATE} ETH</span>
              </div>
              {total !== null && (
                <div class="send__fee-line send__total font-medium">
                  <span>Total Cost:</span>
                  <span class="font-mono">{total} ETH</span>
                </div>
              )}
            </div>
          )}
          <div class="notice-panel send__warning">
            <div class="notice-panel__row text-sm">
              <CircleAlertIcon size={20} class="notice-panel__icon send__warning-accent" />
              <div>
                <p class="send__warning-title send__warning-accent font-medium">Warning</p>
                <p class="text-muted">
                  Transactions are irreversible and will incur network fees. Always double-check the recipient
                  address before sending.
                </p>
              </div>
            </div>
          </div>
          <div class="wallet-dialog__row">
            <Button variant="outline" disabled={busy} onClick={() => onOpenChange(false)}>
              Cancel
            </Button>
            <Button class="brand-gradient gradient-fill" disabled={busy} onClick={() => void onSend()}>
              <ArrowRightIcon />
              {busy ? 'Sending...' : 'Send'}
            </Button>
          </div>
        </div>
      </DialogContent>
    </Dialog>
  );
}
