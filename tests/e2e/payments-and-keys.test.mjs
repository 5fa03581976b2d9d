import assert from 'node:assert/strict';
import test from 'node:test';
import { screen } from '../support/app.mjs';
import { p2wpkhAddressOfWif } from '../support/bitcoinKeys.mjs';
import { serviceCommand } from '../support/service.mjs';
import {
  addressesByType,
  cardOf,
  fund,
  generateWallet,
  openWalletApp,
  picture,
  signInNewUser,
  toastTexts,
} from '../support/wallets.mjs';

const balanceOf = (page, address) => cardOf(page, address).getByTestId('balance');

test('a payment between two own wallets updates both cards and is recorded once', async (t) => {
  const app = await openWalletApp(t);
  const { page } = await signInNewUser(t, app);
  await generateWallet(page, 'Ethereum');
  await generateWallet(page, 'Ethereum');
  const { ethereum: [from, to] } = await addressesByType(page);
  await fund(from, '1');
  await page.reload();
  await screen(page, 'dashboard');
  await balanceOf(page, from).getByText('1 ETH', { exact: true }).waitFor();

  await cardOf(page, from).getByRole('button', { name: 'Send' }).click();
  await page.getByPlaceholder('Enter Ethereum address').fill(to);
  await page.getByPlaceholder('0.0 ETH').fill('0.5');
  await page.getByText('Total Cost:').waitFor();
  await picture(page, 'send');
  await page.getByTestId('send-dialog').getByRole('button', { name: 'Send' }).click();

  await page.getByText(/^Transaction sent! Hash: 0x[0-9a-f]{8}\.\.\.$/).waitFor();
  assert.equal(await page.getByTestId('send-dialog').count(), 0);
  await balanceOf(page, from).getByText('0.49958 ETH', { exact: true }).waitFor();
  await balanceOf(page, to).getByText('0.5 ETH', { exact: true }).waitFor();
  assert.ok(!(await toastTexts(page)).includes('Signing and broadcasting transaction...'));

  await page.getByRole('tab', { name: 'Transactions' }).click();
  await page.getByTestId('record-card').first().waitFor();
  const payment = page.getByTestId('record-card').filter({ hasText: `From: ${from}` }).filter({ hasText: `To: ${to}` });
  assert.equal(await payment.count(), 1);
  assert.match(await payment.getByTestId('record-amount').innerText(), /^[-+]0\.5 ETH$/);
  assert.deepEqual(app.errors, []);
});

test('a refused send shows the service\'s reason and keeps the entries', async (t) => {
  const app = await openWalletApp(t);
  const { page } = await signInNewUser(t, app);
  await generateWallet(page, 'Bitcoin');
  const { bitcoin: [from] } = await addressesByType(page);
  await fund(from, '0.001');
  await page.reload();
  await screen(page, 'dashboard');
  await balanceOf(page, from).getByText('0.001 BTC', { exact: true }).waitFor();

  await page.getByRole('button', { name: 'Send' }).click();
  await page.getByPlaceholder('Enter Bitcoin address').fill(from);
  await page.getByPlaceholder('0.0 BTC').fill('5');
  const answer = page.waitForResponse(/\/functions\/v1\/send-btc-transaction$/);
  await page.getByTestId('send-dialog').getByRole('button', { name: 'Send' }).click();
  const response = await answer;

  // The local service refuses with a 200 answer, whose `error` text reaches the user as it is.
  assert.equal(response.status(), 200);
  const expected = (await response.json()).error;
  assert.equal(typeof expected, 'string');
  assert.notEqual(expected, '');
  await page.getByText(expected, { exact: true }).waitFor();
  assert.deepEqual(await toastTexts(page), [expected]);
  assert.equal(await page.getByPlaceholder('Enter Bitcoin address').inputValue(), from);
  assert.equal(await page.getByPlaceholder('0.0 BTC').inputValue(), '5');
  await balanceOf(page, from).getByText('0.001 BTC', { exact: true }).waitFor();
});

/** Ticks the acknowledgement, reveals, and returns the key shown. */
async function revealKey(page, toast) {
  const reveal = page.getByRole('button', { name: 'Reveal Private Key' });
  assert.equal(await reveal.isDisabled(), true);
  await page.getByRole('checkbox').check();
  await reveal.click();
  await page.getByText(toast, { exact: true }).waitFor();
  return page.getByTestId('private-key').innerText();
}

test('key export reveals the key of the wallet\'s address and forgets it on close', async (t) => {
  const app = await openWalletApp(t);
  const { page } = await signInNewUser(t, app);
  await generateWallet(page, 'Bitcoin');
  const { bitcoin: [address] } = await addressesByType(page);

  await page.getByRole('button', { name: 'Key' }).click();
  await page.getByText('Decrypt and view your bitcoin wallet private key').waitFor();
  await picture(page, 'key-export');
  const key = await revealKey(page, 'Private key decrypted');
  assert.equal(p2wpkhAddressOfWif(key), address);
  await page.getByRole('button', { name: 'Copy' }).click();
  await page.getByText('Private key copied to clipboard').waitFor();
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), key);

  await page.getByRole('button', { name: 'Close & Clear' }).click();
  assert.equal(await page.getByTestId('key-dialog').count(), 0);
  assert.equal(await page.evaluate((k) => document.body.innerHTML.includes(k), key), false);
  await page.getByRole('button', { name: 'Key' }).click();
  assert.equal(await page.getByRole('checkbox').isChecked(), false);
  assert.equal(await page.getByTestId('private-key').count(), 0);
});

test('an administrator reveals another user\'s key through the admin path, and the audit lists it', async (t) => {
  const app = await openWalletApp(t);
  const owner = await signInNewUser(t, app, { tag: 'owner' });
  await generateWallet(owner.page, 'Bitcoin');
  const { bitcoin: [address] } = await addressesByType(owner.page);
  // The pages share one profile: the owner signs out before the administrator signs in.
  await owner.page.getByRole('button', { name: 'Sign Out' }).click();
  await screen(owner.page, 'auth');
  await owner.page.close();

  const { page, email } = await signInNewUser(t, app, { tag: 'admin', admin: true });
  await cardOf(page, address).getByRole('button', { name: 'Key' }).click();
  const key = await revealKey(page, 'Private key decrypted (admin access)');
  assert.equal(p2wpkhAddressOfWif(key), address);

  // Columns: time, function, caller, admin, wallet, owner, outcome.
  const audit = (await serviceCommand(['audit'])).split('\n').map((line) => line.split('\t'));
  const rows = audit.filter((row) => row[2] === email).map((row) => [row[1], row[3], row[6]]);
  assert.deepEqual(rows, [['admin-decrypt-wallet', 'yes', 'allowed']]);
  assert.ok(!audit.flat().includes(key));
});
