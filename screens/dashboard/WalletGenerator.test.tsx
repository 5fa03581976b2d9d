import { describe, expect, it, vi } from 'vitest';
import type { FunctionResult } from '../../backend';
import { click } from '../../presentation/testing/mount';
import { FakeBackend, failure } from './testing/fakeBackend';
import { byText, mountWith, settle, toasts, useScreenTest } from './testing/screenTest';
import { WalletGenerator } from './WalletGenerator';

const { log } = useScreenTest();

function buttons(root: HTMLElement): string[] {
  return [...root.querySelectorAll('button')].map((b) => `${b.textContent}${b.disabled ? ' (disabled)' : ''}`);
}

function start(backend = new FakeBackend()) {
  const onSuccess = vi.fn();
  const onCancel = vi.fn();
  const root = mountWith(backend, <WalletGenerator onSuccess={onSuccess} onCancel={onCancel} />);
  return { backend, root, onSuccess, onCancel };
}

describe('WalletGenerator', () => {
  it('chooses a kind without a request, and its inner "Back" returns to the two cards', () => {
    const { backend, root, onCancel } = start();
    click(byText('Bitcoin', root));
    expect(byText('Bitcoin Wallet', root)).toBeTruthy();
    expect(byText('AES-256 encrypted', root)).toBeTruthy();

    // The inner "Back" is the card's last button; the top one would leave the view.
    click([...root.querySelectorAll('button')].at(-1)!);

    expect(byText('Generate a secure Bitcoin wallet', root)).toBeTruthy();
    expect(byText('Generate a secure Ethereum wallet', root)).toBeTruthy();
    expect(backend.calls).toEqual([]);
    expect(onCancel).not.toHaveBeenCalled();
  });

  it.each([
    ['Bitcoin', 'bitcoin'],
    ['Ethereum', 'ethereum'],
  ])('creates a %s wallet, toasts and reports success once', async (name, walletType) => {
    const backend = new FakeBackend().on('generate-wallet', () => ({ data: { id: 'w1' }, error: null }));
    const { root, onSuccess } = start(backend);

    click(byText(name, root));
    click(byText('Generate Wallet', root));
    await settle();

    expect(backend.calls).toEqual([`invokeFunction generate-wallet {"walletType":"${walletType}"}`]);
    expect(toasts()).toEqual([`success ${name} wallet created successfully!`]);
    expect(onSuccess).toHaveBeenCalledOnce();
  });

  it.each<[string, FunctionResult, string]>([
    ['an error field', { data: { error: 'Unsupported wallet type' }, error: null }, 'Unsupported wallet type'],
    ['a service error', { data: null, error: failure('Edge Function returned a non-2xx status code') }, 'Edge Function returned a non-2xx status code'],
    ['an empty message', { data: null, error: failure('') }, 'Failed to generate wallet'],
  ])('reports a failure with %s and keeps the chosen kind for another press', async (_, reply, text) => {
    const backend = new FakeBackend().on('generate-wallet', () => reply);
    const { root, onSuccess } = start(backend);
    click(byText('Ethereum', root));

    click(byText('Generate Wallet', root));
    await settle();

    expect(toasts()).toEqual([`error ${text}`]);
    expect(log().mock.calls.map((c) => c[0])).toEqual(['Wallet generation error:']);
    expect(onSuccess).not.toHaveBeenCalled();
    expect(byText('Ethereum Wallet', root)).toBeTruthy();
    click(byText('Generate Wallet', root));
    await settle();
    expect(backend.calls).toHaveLength(2);
  });

  it('shows "Generating..." while busy with both card buttons disabled; the top "Back" stays usable', async () => {
    let answer!: (reply: FunctionResult) => void;
    const backend = new FakeBackend().on('generate-wallet', () => new Promise((resolve) => (answer = resolve)));
    const { root, onCancel, onSuccess } = start(backend);
    click(byText('Bitcoin', root));
    click(byText('Generate Wallet', root));
    await settle(2);

    expect(buttons(root)).toEqual(['Back', 'Generating... (disabled)', 'Back (disabled)']);
    click(root.querySelector('button')!);
    expect(onCancel).toHaveBeenCalledOnce();

    answer({ data: {}, error: null });
    await settle();
    expect(onSuccess).toHaveBeenCalledOnce();
    expect(buttons(root)).toEqual(['Back', 'Generate Wallet', 'Back']);
  });
});
