import { TriangleAlertIcon } from '../../presentation';
import './dialogs.css';
import './KeyExportDialog.css';

const risks = [
  'Anyone with your private key has complete control of your wallet',
  'Never share your private key with anyone',
  'Store it securely offline if you export it',
  'This action is logged in the audit trail',
];

/** The risks of holding a private key in the clear, shown before and after a reveal. */
export function KeyWarning() {
  return (
    <div class="notice-panel key-export__warning">
      <div class="notice-panel__row text-sm">
        <TriangleAlertIcon size={20} class="notice-panel__icon icon-destructive" />
        <div class="key-export__warning-text">
          <p class="font-semibold icon-destructive">Critical Security Warning</p>
          <ul class="key-export__list text-muted">
            {risks.map((risk) => (
              <li key={risk}>{risk}</li>
            ))}
          </ul>
        </div>
      </div>
    </div>
  );
}
