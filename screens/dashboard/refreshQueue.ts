import { logDiagnostic, type Wallet } from '../../backend';
import { runRefreshPass, type RefreshBackend, type RefreshSink } from './refreshPass';

/** A pass asked for: the list it runs over is read when it starts. */
export interface RefreshRequest {
  wallets: () => readonly Wallet[];
  sink: RefreshSink;
}

interface RefreshQueue {
  running: boolean;
  next: RefreshRequest | null;
}

// The hash lookup and the insert of a transaction are separate requests, so two passes
// running side by side could both find a hash missing and record it twice. Per client,
// one pass runs at a time; requests made meanwhile fold into one pass that follows it.
const queues = new WeakMap<RefreshBackend, RefreshQueue>();

/** Starts a refresh pass now, or once the running one has ended. Never blocks the caller. */
export function refreshWalletData(backend: RefreshBackend, request: RefreshRequest): void {
  let queue = queues.get(backend);
  if (!queue) {
    queue = { running: false, next: null };
    queues.set(backend, queue);
  }
  queue.next = request;
  if (!queue.running) void drain(backend, queue);
}

async function drain(backend: RefreshBackend, queue: RefreshQueue): Promise<void> {
  queue.running = true;
  for (let request = queue.next; request; request = queue.next) {
    queue.next = null;
    try {
      await runRefreshPass(backend, request.wallets(), request.sink);
    } catch (thrown) {
      logDiagnostic('Refresh pass error:', thrown);
    }
  }
  queue.running = false;
}
