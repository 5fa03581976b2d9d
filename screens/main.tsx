import { render } from 'preact';
import '../presentation/theme.css';
import { createBackendClient } from '../backend';
import { App } from './App';

// The client begins restoring the stored session as it is created, before the
// first screen is built. Unusable build settings have been logged by then.
const client = createBackendClient();
const root = document.getElementById('wallet-root');
if (root) render(<App client={client} />, root);
