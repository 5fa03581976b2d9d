// Steps the dashboard's browser tests share: a signed-in user on the dashboard, wallets made
// through the page, funds from the service's ledger, and the cards as the user reads them.
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { createUser, openApp, origin, screen, submitCredentials, toastTexts, uniqueEmail } from './app.mjs';
import { serviceCommand } from './service.mjs';

/** Signs a new user in through the page and waits for the dashboard's first load. */
export async function signInNewUser(t, app, { tag = 'user', admin = false } = {}) {
  const email = uniqueEmail(tag);
  await createUser(app.serviceUrl, email, 'secret1');
  if (admin) await serviceCommand(['grant-admin', email]);
  const page = await app.newPage();
  await page.goto(`${origin}/#/auth`);
  await submitCredentials(page, email, 'secret1');
  if (admin) {
    // An administrator's sign-in ends on the welcome screen; the dashboard is one step away.
    await page.waitForFunction(() => location.hash === '#/');
    await page.goto(`${origin}/#/dashboard`);
  }
  await screen(page, 'dashboard');
  await page.getByText('Loading wallets...').waitFor({ state: 'detached' });
  return { page, email };
}

/** The service, the page's origin and a browser whose pages may use the clipboard. */
export async function openWalletApp(t, options) {
  const app = await openApp(t, options);
  await app.browser.grantPermissions(['clipboard-read', 'clipboard-write'], { origin });
  return app;
}

/** The wallet cards, top to bottom. */
export const walletCards = (page) => page.getByTestId('wallet-card');

/** Creates a wallet through the generator shown in the dashboard's place; returns its card. */
export async function generateWallet(page, name) {
  const before = await walletCards(page).count();
  await page.getByRole('button', { name: before === 0 ? 'Generate Wallet' : '+ New' }).click();
  await page.getByRole('button', { name: new RegExp(`^${name}`) }).click();
  await page.getByRole('button', { name: 'Generate Wallet' }).click();
  await page.getByText(`${name} wallet created successfully!`).first().waitFor();
  await page.waitForFunction((n) => document.querySelectorAll('[data-testid="wallet-card"]').length === n, before + 1);
}

/** The whole address of a card, read from its receive dialog. */
export async function fullAddress(page, card) {
  await card.getByRole('button', { name: 'Receive' }).click();
  const address = await page.getByTestId('receive-address').innerText();
  await page.keyboard.press('Escape');
  return address;
}

/** The cards' addresses by wallet type, from their receive dialogs. */
export async function addressesByType(page) {
  const found = {};
  for (const card of await walletCards(page).all()) {
    const type = (await card.locator('h3').innerText()).toLowerCase();
    (found[type] ??= []).push(await fullAddress(page, card));
  }
  return found;
}

/** Credits an address from the service's faucet. */
export function fund(address, amount, token) {
  return serviceCommand(['fund', address, String(amount), ...(token ? ['--token', token] : [])]);
}

/** The card whose whole address is `address`, found by its shortened form. */
export function cardOf(page, address) {
  return walletCards(page).filter({ hasText: `${address.slice(0, 12)}...${address.slice(-8)}` });
}

/** Each card as "<type> <pill text>", top to bottom. */
export async function cardSummaries(page) {
  return page.getByTestId('wallet-card').evaluateAll((cards) =>
    cards.map((c) => `${c.querySelector('h3').textContent} ${c.querySelector('[data-testid="balance"]').textContent}`),
  );
}

/** The counters' texts: "Total 2", "BTC 1", "ETH 1". */
export async function counterTexts(page) {
  return Promise.all(['Total', 'BTC', 'ETH'].map(async (label) => (await page.getByTestId(`counter-${label}`).innerText()).replace(/\s+/g, ' ')));
}

/** Waits until no toast of the given text is on screen. */
export async function toastGone(page, text) {
  await page.waitForFunction(
    (wanted) => ![...document.querySelectorAll('li.toast[data-removing="false"]')].some((t) => t.innerText === wanted),
    text,
  );
}

export { toastTexts };

/** Saves a 1200×800 picture of the page when TOLVANE_SCREENSHOT_DIR names a folder. */
export async function picture(page, name) {
  const folder = process.env.TOLVANE_SCREENSHOT_DIR;
  if (!folder) return;
  await mkdir(folder, { recursive: true });
  await page.screenshot({ path: join(folder, `${name}.png`) });
}
