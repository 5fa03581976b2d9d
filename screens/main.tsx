import { render } from 'preact';
import '../presentation/theme.css';
import { App } from './App';

const root = document.getElementById('wallet-root');
if (root) render(<App />, root);
