import assert from 'node:assert/strict';
import test from 'node:test';
import { origin, screen } from '../support/app.mjs';
import { counterTexts, openWalletApp, picture, signInNewUser } from '../support/wallets.mjs';

test('a new user sees zero counters and "No Wallets Yet"; "Sign Out" ends on the sign-in screen', async (t) => {
  const app = await openWalletApp(t);
  const { page } = await signInNewUser(t, app);
  const functionCalls = [];
  page.on('request', (r) => r.url().includes('/functions/v1/') && functionCalls.push(r.url()));

  await page.getByText('No Wallets Yet').waitFor();
  assert.deepEqual(await counterTexts(page), ['Total 0', 'BTC 0', 'ETH 0']);
  await page.getByText('Generate your first secure wallet').waitFor();
  await picture(page, 'dashboard-empty');

  await page.getByRole('button', { name: 'Sign Out' }).click();
  await screen(page, 'auth');
  assert.equal(await page.evaluate(() => location.hash), '#/auth');
  assert.deepEqual(functionCalls, []);
  assert.equal(await page.evaluate(() => Object.keys(localStorage).some((k) => k.endsWith('-auth-token'))), false);
  assert.deepEqual(app.errors, []);
});

test('the generator on "/generate" starts at the choice and returns to the dashboard with "Back"', async (t) => {
  const app = await openWalletApp(t);
  const { page } = await signInNewUser(t, app);

  await page.goto(`${origin}/#/generate`);
  await screen(page, 'generator');
  await page.getByRole('button', { name: /^Bitcoin/ }).click();
  await page.getByText('Bitcoin Wallet', { exact: true }).waitFor();
  await page.getByRole('button', { name: 'Back' }).first().click();

  await screen(page, 'dashboard');
  assert.equal(await page.evaluate(() => location.hash), '#/dashboard');
  await page.goto(`${origin}/#/generate`);
  await page.getByText('Generate a secure Ethereum wallet').waitFor();
  await picture(page, 'generator');
});
