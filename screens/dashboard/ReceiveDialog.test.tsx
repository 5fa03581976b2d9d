import { useState } from 'preact/hooks';
import { describe, expect, it, vi } from 'vitest';
import type { WalletType } from '../../backend';
import { click, press } from '../../presentation/testing/mount';
import { qrImageUrl } from './qrImage';
import { ReceiveDialog } from './ReceiveDialog';
import { FakeBackend } from './testing/fakeBackend';
import { byText, mountWith, toasts, useScreenTest } from './testing/screenTest';

useScreenTest();

const address = '0x52908400098527886E0F7030069857D2E4169EE7';

/** Opens the dialog the way the dashboard does: it exists only while open. */
function Owner({ walletType }: { walletType: WalletType }) {
  const [open, setOpen] = useState(true);
  return (
    <>
      <button onClick={() => setOpen(true)}>Receive</button>
      {open && <ReceiveDialog open address={address} walletType={walletType} onOpenChange={setOpen} />}
    </>
  );
}

describe('ReceiveDialog', () => {
  it.each([
    ['bitcoin', 'Receive Bitcoin'],
    ['ethereum', 'Receive Ethereum'],
  ] as const)('names the chain of a %s wallet and shows the whole address', (walletType, title) => {
    mountWith(new FakeBackend(), <Owner walletType={walletType} />);
    expect(byText(title)).toBeTruthy();
    expect(byText('Share this address to receive funds')).toBeTruthy();
    expect(document.querySelector('[data-testid="receive-address"]')!.textContent).toBe(address);
  });

  it('copies the address and says so at once', () => {
    const writeText = vi.fn(() => Promise.reject(new Error('denied')));
    vi.stubGlobal('navigator', { clipboard: { writeText } });
    mountWith(new FakeBackend(), <Owner walletType="ethereum" />);

    click(byText('Copy Address'));

    expect(writeText).toHaveBeenCalledWith(address);
    expect(toasts()).toEqual(['success Address copied to clipboard']);
    vi.unstubAllGlobals();
  });

  it('asks for the QR image only in the QR view, and every opening starts on the address', () => {
    const root = mountWith(new FakeBackend(), <Owner walletType="ethereum" />);
    expect(document.querySelector('img')).toBeNull();

    click(byText('Show QR Code'));
    const image = document.querySelector('img')!;
    expect(image.alt).toBe('QR Code');
    expect(image.getAttribute('src')).toBe(qrImageUrl(address));

    press('Escape');
    click(byText('Receive', root));
    expect(document.querySelector('img')).toBeNull();
    expect(byText('Copy Address')).toBeTruthy();
  });
});

describe('qrImageUrl', () => {
  it.each([
    ['http://127.0.0.1:5000', address, `http://127.0.0.1:5000/v1/create-qr-code/?size=200x200&data=${address}`],
    ['https://qr.example/', 'a b&c=d/é', 'https://qr.example/v1/create-qr-code/?size=200x200&data=a%20b%26c%3Dd%2F%C3%A9'],
  ])('asks %s for the size, then the percent-encoded data', (base, text, url) => {
    expect(qrImageUrl(text, base)).toBe(url);
  });
});
