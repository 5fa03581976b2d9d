import {
  HistoryIcon,
  ShieldIcon,
  Tabs,
  TabsContent,
  TabsList,
  TabsTrigger,
} from '../../presentation';
import { useBackend } from '../backendContext';
import '../shared/screen.css';
import { DashboardHeader } from './DashboardHeader';
import { KeyExportDialog } from './KeyExportDialog';
import { ReceiveDialog } from './ReceiveDialog';
import { SendDialog } from './SendDialog';
import { TransactionHistory } from './TransactionHistory';
import { useDashboard } from './useDashboard';
import { WalletCounters } from './WalletCounters';
import { WalletGenerator } from './WalletGenerator';
import { WalletList } from './WalletList';
import './DashboardScreen.css';

/** Route "/dashboard": the user's wallets, counters, history and every wallet action. */
export function DashboardScreen() {
  const dashboard = useDashboard(useBackend());
  const { receiveTarget, sendTarget, keyTarget } = dashboard;

  if (dashboard.generatorShown) {
    return <WalletGenerator onSuccess={dashboard.generatorSucceeded} onCancel={dashboard.generatorCancelled} />;
  }
  return (
    <main class="screen screen-background" data-testid="dashboard-screen">
      <div class="dashboard__column">
        <DashboardHeader onSignOut={() => void dashboard.signOut()} />
        <WalletCounters wallets={dashboard.wallets} />
        <Tabs defaultValue="wallets">
          <TabsList class="dashboard__tabs-list">
            <TabsTrigger value="wallets" class="dashboard__tab">
              <ShieldIcon size={12} />
              Wallets
            </TabsTrigger>
            <TabsTrigger value="transactions" class="dashboard__tab">
              <HistoryIcon size={12} />
              Transactions
            </TabsTrigger>
          </TabsList>
          <TabsContent value="wallets">
            <WalletList
              wallets={dashboard.wallets}
              loading={dashboard.loading}
              onNew={dashboard.showGenerator}
              actions={{
                onReceive: dashboard.openReceive,
                onSend: dashboard.openSend,
                onKey: dashboard.openKey,
                onDelete: (w) => void dashboard.confirmDeleteWallet(w.id, w.wallet_type),
              }}
            />
          </TabsContent>
          <TabsContent value="transactions">
            <TransactionHistory key={dashboard.historyVersion} />
          </TabsContent>
        </Tabs>
      </div>
      {receiveTarget && (
        <ReceiveDialog
          open
          onOpenChange={(open) => open || dashboard.closeReceive()}
          address={receiveTarget.address}
          walletType={receiveTarget.walletType}
        />
      )}
      {sendTarget && (
        <SendDialog
          open
          onOpenChange={(open) => open || dashboard.closeSend()}
          walletType={sendTarget.walletType}
          fromAddress={sendTarget.address}
          walletId={sendTarget.walletId}
          balance={sendTarget.balance}
          onTransactionComplete={dashboard.onTransactionComplete}
        />
      )}
      {keyTarget && (
        <KeyExportDialog
          open
          onOpenChange={(open) => open || dashboard.closeKey()}
          walletId={keyTarget.walletId}
          walletType={keyTarget.walletType}
          walletUserId={keyTarget.walletUserId}
        />
      )}
    </main>
  );
}
