import assert from 'node:assert/strict';
import test from 'node:test';
import { screen } from '../support/app.mjs';
import {
  addressesByType,
  cardOf,
  cardSummaries,
  counterTexts,
  fund,
  generateWallet,
  openWalletApp,
  picture,
  signInNewUser,
  toastTexts,
} from '../support/wallets.mjs';

/** The history's records as "<type> <amount line>", newest first. */
const recordLines = (page) =>
  page.getByTestId('record-card').evaluateAll((cards) =>
    cards.map((c) => `${c.querySelector('h3').textContent} ${c.querySelector('[data-testid="record-amount"]').textContent}`),
  );

test('generated and funded wallets show balances, tokens and counters after the refresh pass', async (t) => {
  const app = await openWalletApp(t);
  const { page } = await signInNewUser(t, app);

  await generateWallet(page, 'Bitcoin');
  await generateWallet(page, 'Ethereum');
  assert.deepEqual(await counterTexts(page), ['Total 2', 'BTC 1', 'ETH 1']);
  // Nothing held yet: newest first, both at 0.
  assert.deepEqual(await cardSummaries(page), ['Ethereum 0 ETH', 'Bitcoin 0 BTC']);
  const { bitcoin: [btc], ethereum: [eth] } = await addressesByType(page);
  assert.match(btc, /^bcrt1q[02-9ac-hj-np-z]{38}$/);
  assert.match(eth, /^0x[0-9a-fA-F]{40}$/);

  await fund(btc, '2.5');
  await fund(eth, '1.25');
  await fund(eth, '100', 'USDT');
  await page.reload();
  await screen(page, 'dashboard');
  await cardOf(page, eth).getByText('1.25 ETH', { exact: true }).waitFor();
  await cardOf(page, btc).getByText('2.5 BTC', { exact: true }).waitFor();

  assert.deepEqual(await cardSummaries(page), ['Bitcoin 2.5 BTC', 'Ethereum 1.25 ETH']);
  assert.match(await cardOf(page, btc).getByTestId('balance').getAttribute('title'), /^2\.50* BTC$/);
  const tokens = (await cardOf(page, eth).getByTestId('token-box').innerText()).replace(/\s+/g, ' ');
  assert.match(tokens, /^Token Balances: USDT 100(\.0+)? Total Assets: 2$/);
  assert.equal(await cardOf(page, btc).getByTestId('token-box').count(), 0);
  assert.deepEqual(await counterTexts(page), ['Total 2', 'BTC 1', 'ETH 1']);
  await picture(page, 'dashboard');

  // The pass recorded what the ledger reported; the history shows it when its tab opens.
  await page.getByRole('tab', { name: 'Transactions' }).click();
  await page.getByTestId('record-card').first().waitFor();
  const lines = await recordLines(page);
  assert.ok(lines.includes('Receive +2.5 BTC'), lines.join(' | '));
  assert.ok(lines.includes('Receive +1.25 ETH'), lines.join(' | '));
  assert.ok(lines.every((line) => line.startsWith('Receive +')), lines.join(' | '));
  await picture(page, 'history');
  assert.deepEqual(app.errors, []);
});

test('receive copies the whole address and shows its QR image from the QR service', async (t) => {
  const app = await openWalletApp(t);
  const { page } = await signInNewUser(t, app);
  await generateWallet(page, 'Ethereum');

  await page.getByRole('button', { name: 'Receive' }).click();
  await page.getByText('Receive Ethereum').waitFor();
  const address = await page.getByTestId('receive-address').innerText();
  await page.getByRole('button', { name: 'Copy Address' }).click();
  await page.getByText('Address copied to clipboard').waitFor();
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), address);
  await picture(page, 'receive');

  const qrRequest = page.waitForRequest(/\/v1\/create-qr-code\//);
  await page.getByRole('button', { name: 'Show QR Code' }).click();
  const query = new URL((await qrRequest).url()).search;
  assert.equal(query, `?size=200x200&data=${address}`);
  const image = page.getByAltText('QR Code');
  await page.waitForFunction(() => document.querySelector('img[alt="QR Code"]')?.complete);
  assert.deepEqual(await image.evaluate((img) => [img.naturalWidth > 0, img.width, img.height]), [true, 192, 192]);
  await picture(page, 'receive-qr');

  // Closed in the QR view, the next opening starts on the address again.
  await page.keyboard.press('Escape');
  await page.getByRole('button', { name: 'Receive' }).click();
  await page.getByRole('button', { name: 'Copy Address' }).waitFor();
  assert.equal(await page.getByAltText('QR Code').count(), 0);
});

test('delete asks first: Cancel keeps the wallet, OK removes it', async (t) => {
  const app = await openWalletApp(t);
  const { page } = await signInNewUser(t, app);
  await generateWallet(page, 'Bitcoin');
  await generateWallet(page, 'Ethereum');
  const bitcoinCard = page.getByTestId('wallet-card').filter({ hasText: 'Bitcoin' });
  const prompts = [];

  page.once('dialog', (dialog) => {
    prompts.push(dialog.message());
    void dialog.dismiss();
  });
  await bitcoinCard.getByRole('button', { name: 'Delete' }).click();
  assert.deepEqual(prompts, ['Are you sure you want to delete this bitcoin wallet?']);
  assert.deepEqual(await counterTexts(page), ['Total 2', 'BTC 1', 'ETH 1']);

  page.once('dialog', (dialog) => {
    prompts.push(dialog.message());
    void dialog.accept();
  });
  await bitcoinCard.getByRole('button', { name: 'Delete' }).click();
  await page.getByText('Wallet deleted successfully').waitFor();
  await bitcoinCard.waitFor({ state: 'detached' });
  assert.deepEqual(await counterTexts(page), ['Total 1', 'BTC 0', 'ETH 1']);
  assert.equal(prompts.length, 2);
  assert.ok(!(await toastTexts(page)).some((text) => text.startsWith('Delete failed')));
});
