// The whole page against the local service: browser, origin server and service together,
// plus the few steps the screen tests share.
import { randomUUID } from 'node:crypto';
import { launchBrowser, origin, startAssetServer } from './page.mjs';
import { serviceCommand, startService } from './service.mjs';

/**
 * Starts the service (with extra `serve` arguments), the origin server and Chromium.
 * Every page of the returned context records the test ids of the screens it shows,
 * in order, in `window.__screens`, and its script errors in `errors`.
 */
export async function openApp(t, { serveArgs = [], viewport = { width: 1200, height: 800 } } = {}) {
  const serviceUrl = await startService(t, ...serveArgs);
  const browser = await launchBrowser(t, await startAssetServer(t));
  await browser.addInitScript(recordScreens);
  const errors = [];
  const newPage = async () => {
    const page = await browser.newPage();
    await page.setViewportSize(viewport);
    page.on('pageerror', (error) => errors.push(error.message));
    return page;
  };
  return { browser, serviceUrl, errors, newPage };
}

function recordScreens() {
  window.__screens = [];
  new MutationObserver(() => {
    const shown = document.querySelector('#wallet-root > [data-testid]')?.getAttribute('data-testid');
    if (shown && window.__screens.at(-1) !== shown) window.__screens.push(shown);
  }).observe(document, { childList: true, subtree: true });
}

/** The screens the page has shown since it loaded, in order. */
export const screensShown = (page) => page.evaluate(() => window.__screens);

/** Waits until the route's screen is `name` ("welcome", "auth", "dashboard"). */
export const screen = (page, name) => page.getByTestId(`${name}-screen`).waitFor();

/** Texts of the toasts that are shown and not leaving, newest first. */
export const toastTexts = (page) => page.locator('li.toast[data-removing="false"]').allInnerTexts();

export const uniqueEmail = (tag) => `${tag}-${randomUUID().slice(0, 8)}@example.com`;

/** Creates a confirmed account through the service's own sign-up, outside the page. */
export async function createUser(serviceUrl, email, password) {
  const anonKey = (await serviceCommand(['env'])).match(/ANON_KEY=(\S+)/)[1];
  const response = await fetch(`${serviceUrl.replace(/\/$/, '')}/auth/v1/signup`, {
    method: 'POST',
    headers: { apikey: anonKey, Authorization: `Bearer ${anonKey}`, 'Content-Type': 'application/json' },
    body: JSON.stringify({ email, password }),
  });
  if (!response.ok) throw new Error(`sign-up of ${email} failed: ${response.status} ${await response.text()}`);
}

/** Fills the sign-in form as a user types and submits it with Enter. */
export async function submitCredentials(page, email, password) {
  await page.getByPlaceholder('you@example.com').fill(email);
  const field = page.getByPlaceholder('••••••••');
  await field.fill(password);
  await field.press('Enter');
}

/** Requests the page sends to the service, as "METHOD path". */
export function serviceRequests(page, serviceUrl) {
  const seen = [];
  page.on('request', (request) => {
    if (request.url().startsWith(serviceUrl)) seen.push(`${request.method()} ${new URL(request.url()).pathname}`);
  });
  return seen;
}

export { origin };

/**
 * Keeps the page on its start-up spinner: stores a session that is about to expire, so the
 * start-up restore renews it, and never answers the renewal.
 */
export async function holdSessionRead(page) {
  const serviceUrl = (await serviceCommand(['env'])).match(/SERVICE_URL=(\S+)/)[1];
  const key = `sb-${new URL(serviceUrl).hostname.split('.')[0]}-auth-token`;
  await page.route('**/auth/v1/token?grant_type=refresh_token', () => undefined);
  await page.addInitScript(
    ([storageKey, expiresAt]) =>
      localStorage.setItem(
        storageKey,
        JSON.stringify({ access_token: 'held', refresh_token: 'held', expires_in: 10, expires_at: expiresAt, user: { id: 'held' } }),
      ),
    [key, Math.floor(Date.now() / 1000) + 10],
  );
}
