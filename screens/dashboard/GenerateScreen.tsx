import { navigate } from '../routing/navigation';
import { WalletGenerator } from './WalletGenerator';

const toDashboard = () => navigate('/dashboard');

/** Route "/generate": the generator on its own; either outcome returns to the dashboard. */
export function GenerateScreen() {
  return <WalletGenerator onSuccess={toDashboard} onCancel={toDashboard} />;
}
