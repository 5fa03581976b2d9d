import { useState } from 'preact/hooks';
import { act } from 'preact/test-utils';
import { describe, expect, it, vi } from 'vitest';
import { LIVE_LAYER_ATTRIBUTE } from '../../layer';
import { click, focus, mount, pointer, press, query } from '../../testing/mount';
import { Button } from '../Button';
import { Input } from '../Input';
import { Dialog } from './Dialog';
import { DialogContent } from './DialogContent';
import { DialogDescription, DialogHeader, DialogTitle } from './DialogParts';

/**
 * A page with an opener and a dialog of two fields and a button. `closes`
 * decides whether the owner honours a close request.
 */
function renderPage(closes = true) {
  const requests = vi.fn();
  function Page() {
    const [open, setOpen] = useState(false);
    return (
      <main>
        <Button id="opener" onClick={() => setOpen(true)}>
          Send
        </Button>
        <Dialog
          open={open}
          onOpenChange={(next) => {
            requests(next);
            if (closes) setOpen(next);
          }}
        >
          <DialogContent>
            <DialogHeader>
              <DialogTitle>Send Bitcoin</DialogTitle>
              <DialogDescription>Send BTC from your wallet</DialogDescription>
            </DialogHeader>
            <Input id="recipient" />
            <Input id="amount" />
            <Button id="confirm">Send</Button>
          </DialogContent>
        </Dialog>
      </main>
    );
  }
  const page = mount(<Page />);
  const opener = query<HTMLButtonElement>('#opener', page);
  focus(opener);
  click(opener);
  return { page, requests, opener, panel: () => document.querySelector<HTMLElement>('[role="dialog"]') };
}

describe('Dialog', () => {
  it('moves focus to the first control of the panel and names the panel by its title', () => {
    const { panel } = renderPage();
    expect(document.activeElement).toBe(query('#recipient'));
    const title = query(`#${panel()!.getAttribute('aria-labelledby')}`);
    expect(title.textContent).toBe('Send Bitcoin');
    expect(query(`#${panel()!.getAttribute('aria-describedby')}`).textContent).toBe('Send BTC from your wallet');
  });

  it.each([
    ['Tab on the last control', {}, '.dialog__close', '#recipient'],
    ['Shift+Tab on the first control', { shiftKey: true }, '#recipient', '.dialog__close'],
  ])('%s wraps around inside the panel', (_, init, from, to) => {
    renderPage();
    focus(query(from));
    const event = press('Tab', init);
    expect(event.defaultPrevented).toBe(true);
    expect(document.activeElement).toBe(query(to));
  });

  it('pulls focus back into the panel when something behind it is focused', () => {
    const { opener } = renderPage();
    focus(opener);
    expect(query('[role="dialog"]').contains(document.activeElement)).toBe(true);
  });

  it('makes the page behind inert and hidden, leaves live layers alone, and restores all on closing', () => {
    const live = document.createElement('div');
    live.setAttribute(LIVE_LAYER_ATTRIBUTE, '');
    document.body.appendChild(live);
    try {
      const { page, opener } = renderPage();
      expect(page.hasAttribute('inert')).toBe(true);
      expect(page.getAttribute('aria-hidden')).toBe('true');
      expect(live.hasAttribute('inert')).toBe(false);
      expect(document.body.style.overflow).toBe('hidden');

      press('Escape');
      expect(page.hasAttribute('inert')).toBe(false);
      expect(page.hasAttribute('aria-hidden')).toBe(false);
      expect(document.body.style.overflow).toBe('');
      expect(document.activeElement).toBe(opener);
    } finally {
      live.remove();
    }
  });

  it.each([
    { input: 'Escape', give: () => press('Escape'), asks: true },
    { input: 'the close button', give: () => click(query('.dialog__close')), asks: true },
    { input: 'a primary press on the backdrop', give: () => pointer('pointerdown', query('.dialog-overlay')), asks: true },
    {
      input: 'a secondary press on the backdrop',
      give: () => pointer('pointerdown', query('.dialog-overlay'), { button: 2 }),
      asks: false,
    },
    {
      input: 'a primary press with Ctrl on the backdrop',
      give: () => pointer('pointerdown', query('.dialog-overlay'), { ctrlKey: true }),
      asks: false,
    },
    { input: 'a press inside the panel', give: () => pointer('pointerdown', query('#amount')), asks: false },
  ])('$input asks to close once: $asks', ({ give, asks }) => {
    const { requests, panel } = renderPage(false);
    give();
    expect(requests.mock.calls).toEqual(asks ? [[false]] : []);
    // The owner declined, so the dialog stays as it was.
    expect(panel()).not.toBeNull();
  });

  it('disappears at once when the owner closes it, and opens afresh', () => {
    const { panel, opener } = renderPage();
    act(() => {
      (query<HTMLInputElement>('#amount') as HTMLInputElement).value = '0.5';
    });
    click(query('.dialog__close'));
    expect(panel()).toBeNull();
    expect(document.querySelector('.dialog-overlay')).toBeNull();

    click(opener);
    expect(query<HTMLInputElement>('#amount').value).toBe('');
  });

  it('leaves an Escape that a live layer has already handled to that layer', () => {
    const { requests } = renderPage(false);
    const handled = new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true });
    handled.preventDefault();
    act(() => {
      document.activeElement!.dispatchEvent(handled);
    });
    expect(requests).not.toHaveBeenCalled();
  });
});
