import { useState } from 'preact/hooks';
import { describe, expect, it, vi } from 'vitest';
import type { FunctionResult } from '../../backend';
import { click, press, query } from '../../presentation/testing/mount';
import { KeyExportDialog } from './KeyExportDialog';
import { FakeBackend, failure, userId } from './testing/fakeBackend';
import { byText, mountWith, settle, toasts, useScreenTest } from './testing/screenTest';

const { log } = useScreenTest();
const secret = 'L1aW4aubDFB7yfras2S1mN3bqg9nwySY8nkoLmJebSLD5BWv3ENZ';

function Owner({ walletUserId }: { walletUserId: string }) {
  const [open, setOpen] = useState(true);
  return (
    <>
      <button onClick={() => setOpen(true)}>Key</button>
      {open && (
        <KeyExportDialog open walletId="w-1" walletType="bitcoin" walletUserId={walletUserId} onOpenChange={setOpen} />
      )}
    </>
  );
}

function start(walletUserId = userId, backend = new FakeBackend()) {
  backend.on('decrypt-wallet-key', () => ({ data: { privateKey: secret }, error: null }));
  backend.on('admin-decrypt-wallet', () => ({ data: { privateKey: secret }, error: null }));
  const root = mountWith(backend, <Owner walletUserId={walletUserId} />);
  return { backend, root };
}

const checkbox = () => query<HTMLInputElement>('input[type="checkbox"]');
const revealButton = () => byText<HTMLButtonElement>('Reveal Private Key');
function acknowledge() {
  click(checkbox());
}

describe('KeyExportDialog', () => {
  it('enables "Reveal Private Key" only while the risks are acknowledged', async () => {
    start();
    await settle();
    expect(byText('Decrypt and view your bitcoin wallet private key')).toBeTruthy();
    expect(revealButton().disabled).toBe(true);
    acknowledge();
    expect(revealButton().disabled).toBe(false);
    acknowledge();
    expect(revealButton().disabled).toBe(true);
  });

  it.each([
    ['a user on another user’s wallet', false, 'someone-else', 'decrypt-wallet-key {"walletId":"w-1"}', 'Private key decrypted'],
    ['an administrator on their own wallet', true, userId, 'decrypt-wallet-key {"walletId":"w-1"}', 'Private key decrypted'],
    ['an administrator on a wallet without owner', true, '', 'decrypt-wallet-key {"walletId":"w-1"}', 'Private key decrypted'],
    ['an administrator on another user’s wallet', true, 'someone-else', 'admin-decrypt-wallet {"walletId":"w-1","userId":"someone-else"}', 'Private key decrypted (admin access)'],
  ])('reveals for %s through the right function', async (_, admin, owner, call, toast) => {
    const backend = new FakeBackend();
    if (admin) backend.admins.add(userId);
    start(owner, backend);
    await settle();

    acknowledge();
    click(revealButton());
    await settle();

    expect(backend.calls.filter((c) => c.startsWith('invokeFunction'))).toEqual([`invokeFunction ${call}`]);
    expect(toasts()).toEqual([`success ${toast}`]);
    expect(query('[data-testid="private-key"]').textContent).toBe(secret);
    expect(document.querySelector('input[type="checkbox"]')).toBeNull();
    expect([...document.querySelectorAll('[data-testid="key-dialog"] button')].map((b) => b.textContent)).toEqual([
      'Copy',
      'Close & Clear',
      'Close',
    ]);
  });

  it('takes the plain function for a reveal made before the administrator lookup has answered', async () => {
    const backend = new FakeBackend();
    backend.admins.add(userId);
    start('someone-else', backend);
    acknowledge();
    click(revealButton());
    await settle();
    expect(backend.calls.filter((c) => c.startsWith('invokeFunction'))).toEqual(['invokeFunction decrypt-wallet-key {"walletId":"w-1"}']);
  });

  it('copies the key, and "Close & Clear" forgets it so the next opening starts over', async () => {
    const writeText = vi.fn(() => Promise.resolve());
    vi.stubGlobal('navigator', { clipboard: { writeText } });
    const { backend, root } = start();
    await settle();
    acknowledge();
    click(revealButton());
    await settle();

    click(byText('Copy'));
    expect(writeText).toHaveBeenCalledWith(secret);
    expect(toasts()[0]).toBe('success Private key copied to clipboard');

    click(byText('Close & Clear'));
    expect(document.body.textContent).not.toContain(secret);
    click(byText('Key', root));
    await settle();
    expect(checkbox().checked).toBe(false);
    acknowledge();
    click(revealButton());
    await settle();
    expect(backend.calls.filter((c) => c.startsWith('invokeFunction'))).toHaveLength(2);
    vi.unstubAllGlobals();
  });

  it.each<[string, FunctionResult, string]>([
    ['an error field', { data: { error: 'Not your wallet' }, error: null }, 'Not your wallet'],
    ['an empty message', { data: null, error: failure('') }, 'Failed to decrypt private key'],
  ])('reports a failed reveal with %s and stays acknowledged', async (_, reply, text) => {
    const backend = new FakeBackend();
    start(userId, backend);
    backend.on('decrypt-wallet-key', () => reply);
    await settle();
    acknowledge();

    click(revealButton());
    await settle();

    expect(toasts()).toEqual([`error ${text}`]);
    expect(log().mock.calls.map((c) => c[0])).toEqual(['Decryption error:']);
    expect(checkbox().checked).toBe(true);
    expect(document.querySelector('[data-testid="private-key"]')).toBeNull();
  });

  it('drops a key that arrives after the dialog was closed, and still says it was decrypted', async () => {
    let answer!: (reply: FunctionResult) => void;
    const backend = new FakeBackend();
    const { root } = start(userId, backend);
    backend.on('decrypt-wallet-key', () => new Promise((resolve) => (answer = resolve)));
    await settle();
    acknowledge();
    click(revealButton());
    await settle(2);
    expect(byText('Decrypting...')).toBeTruthy();

    press('Escape');
    answer({ data: { privateKey: secret }, error: null });
    await settle();

    expect(toasts()).toEqual(['success Private key decrypted']);
    expect(document.body.textContent).not.toContain(secret);
    click(byText('Key', root));
    await settle();
    expect(document.querySelector('[data-testid="private-key"]')).toBeNull();
  });

  it('treats a failed administrator lookup as no administrator, silently', async () => {
    const backend = new FakeBackend();
    backend.admins.add(userId);
    backend.failures.set('findAdminRole', failure('JSON object requested, multiple (or no) rows returned', { code: 'PGRST116' }));
    start('someone-else', backend);
    await settle();
    acknowledge();
    click(revealButton());
    await settle();
    expect(backend.calls.filter((c) => c.startsWith('invokeFunction'))).toEqual(['invokeFunction decrypt-wallet-key {"walletId":"w-1"}']);
    expect(log()).not.toHaveBeenCalled();
  });
});
