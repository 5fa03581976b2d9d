import assert from 'node:assert/strict';
import test from 'node:test';
import { serviceCommand } from '../support/service.mjs';
import {
  createUser,
  openApp,
  origin,
  screen,
  screensShown,
  serviceRequests,
  submitCredentials,
  toastTexts,
  uniqueEmail,
} from '../support/app.mjs';

const storedSession = (page) =>
  page.evaluate(() => Object.keys(localStorage).find((key) => /^sb-.+-auth-token$/.test(key)) ?? null);

test('a sign-up without confirmation opens the dashboard, and a reload opens there again', async (t) => {
  const { newPage, errors } = await openApp(t);
  const page = await newPage();
  await page.goto(`${origin}/#/auth?mode=signup`);
  await submitCredentials(page, `  ${uniqueEmail('new')}  `, 'secret1');
  await screen(page, 'dashboard');
  assert.equal(await page.evaluate(() => location.hash), '#/dashboard');
  await page.getByText('Account created! Please sign in.').waitFor();
  assert.ok(await storedSession(page));

  // A fresh start of the page with the stored session goes straight to the dashboard.
  await page.close();
  const again = await newPage();
  await again.goto(`${origin}/`);
  await screen(again, 'dashboard');
  assert.deepEqual(await screensShown(again), ['startup-spinner', 'dashboard-screen']);
  assert.deepEqual(errors, []);
});

test('with confirmation required, a sign-up asks to sign in and keeps the fields', async (t) => {
  const { newPage } = await openApp(t, { serveArgs: ['--require-confirmation'] });
  const page = await newPage();
  const email = uniqueEmail('confirm');
  await page.goto(`${origin}/#/auth?mode=signup`);
  await submitCredentials(page, email, 'secret1');
  await page.getByText('Welcome Back').waitFor();
  assert.deepEqual(await toastTexts(page), ['Account created! Please sign in.']);
  assert.equal(await page.getByPlaceholder('you@example.com').inputValue(), email);
  assert.equal(await page.getByPlaceholder('••••••••').inputValue(), 'secret1');
  assert.equal(await page.evaluate(() => location.hash), '#/auth?mode=signup');

  // Not yet confirmed: the service's refusal is shown as it is.
  await page.getByRole('button', { name: 'Sign In' }).click();
  await page.getByText('Email not confirmed').waitFor();
  assert.equal(await storedSession(page), null);

  await serviceCommand(['confirm', email]);
  await page.getByRole('button', { name: 'Sign In' }).click();
  await screen(page, 'dashboard');
  await page.getByText('Welcome !').waitFor();
});

for (const { who, admin, greeting, finalHash, finalScreen } of [
  { who: 'a user', admin: false, greeting: 'Welcome !', finalHash: '#/dashboard', finalScreen: 'dashboard' },
  { who: 'an administrator', admin: true, greeting: 'Welcome Admin!', finalHash: '#/', finalScreen: 'welcome' },
]) {
  test(`the sign-in of ${who} greets with "${greeting}" and ends on ${finalHash}`, async (t) => {
    const { newPage, serviceUrl } = await openApp(t);
    const email = uniqueEmail(admin ? 'admin' : 'user');
    await createUser(serviceUrl, email, 'secret1');
    if (admin) await serviceCommand(['grant-admin', email]);

    const page = await newPage();
    await page.goto(`${origin}/`);
    await page.getByRole('button', { name: 'Sign In' }).click();
    await submitCredentials(page, email, 'secret1');
    await page.getByText(greeting, { exact: true }).waitFor();
    await page.waitForFunction((hash) => location.hash === hash, finalHash);
    await screen(page, finalScreen);
    assert.ok((await screensShown(page)).includes('dashboard-screen'));
    assert.ok(await storedSession(page));
  });
}

test('a refused sign-in shows the service message and leaves the form as it was', async (t) => {
  const { newPage, serviceUrl } = await openApp(t);
  const email = uniqueEmail('refused');
  await createUser(serviceUrl, email, 'secret1');
  const page = await newPage();
  await page.goto(`${origin}/#/auth`);
  await submitCredentials(page, email, 'wrong-password');
  await page.getByText('Invalid login credentials').waitFor();
  assert.equal(await page.evaluate(() => location.hash), '#/auth');
  assert.equal(await page.getByPlaceholder('••••••••').inputValue(), 'wrong-password');
  assert.equal(await page.getByRole('button', { name: 'Sign In' }).isEnabled(), true);
});

test('validation refuses a 5-character password and an invalid e-mail without any request', async (t) => {
  const { newPage, serviceUrl } = await openApp(t);
  const page = await newPage();
  await page.goto(`${origin}/#/auth`);
  await page.getByText('Welcome Back').waitFor();
  const requests = serviceRequests(page, serviceUrl);
  const email = page.getByPlaceholder('you@example.com');
  const password = page.getByPlaceholder('••••••••');
  const validity = (field) => field.evaluate((input) => [input.validity.valid, input.validationMessage !== '']);

  for (const [address, secret, refused] of [
    ['ada@example.com', '12345', password],
    ['not-an-address', 'secret1', email],
    ['', 'secret1', email],
    ['ada@example.com', '', password],
  ]) {
    await email.fill(address);
    await password.fill(secret);
    await page.getByRole('button', { name: 'Sign In' }).click();
    assert.deepEqual(await validity(refused), [false, true], `${address} / ${secret}`);
  }
  // Six UTF-16 units are enough, even when they are three characters outside the BMP.
  await email.fill('ada@example.com');
  await password.fill('😀😀😀');
  assert.deepEqual(await validity(password), [true, false]);
  assert.deepEqual(requests, []);

  await password.press('Enter');
  await page.getByText('Invalid login credentials').waitFor();
  assert.deepEqual(requests, ['POST /auth/v1/token']);
});
