import assert from 'node:assert/strict';
import test from 'node:test';
import { openApp, origin, screen, screensShown } from '../support/app.mjs';

test('an empty fragment shows the spinner, then the welcome screen', async (t) => {
  const { newPage, errors } = await openApp(t);
  const page = await newPage();
  await page.goto(`${origin}/`);
  await screen(page, 'welcome');
  assert.deepEqual(await screensShown(page), ['startup-spinner', 'welcome-screen']);
  assert.equal(await page.evaluate(() => location.hash), '');
  assert.deepEqual(errors, []);
});

test('paths match whole and without case; unknown paths become "/" and drop out of the history', async (t) => {
  const { newPage } = await openApp(t);
  const page = await newPage();
  await page.goto(`${origin}/#/DASHBOARD/`);
  await screen(page, 'dashboard');

  await page.goto(`${origin}/#/auth?mode=signup`);
  await screen(page, 'auth');
  assert.equal(await page.getByRole('button', { name: 'Create Account' }).count(), 1);

  for (const unknown of ['#/auth/extra', '#/admin']) {
    await page.evaluate((fragment) => (location.hash = fragment), unknown);
    await screen(page, 'welcome');
    assert.equal(await page.evaluate(() => location.hash), '#/');
    await page.goBack();
    await screen(page, 'auth');
    assert.equal(await page.evaluate(() => location.hash), '#/auth?mode=signup');
  }
});

test('a new query on the same path keeps the sign-in screen and its mode; the welcome buttons lead on', async (t) => {
  const { newPage } = await openApp(t);
  const page = await newPage();
  await page.goto(`${origin}/`);
  await page.getByRole('button', { name: 'Sign In' }).click();
  await screen(page, 'auth');
  assert.equal(await page.evaluate(() => location.hash), '#/auth');
  await page.getByPlaceholder('you@example.com').fill('kept@example.com');

  await page.evaluate(() => (location.hash = '#/auth?mode=signup'));
  await page.waitForFunction(() => location.hash === '#/auth?mode=signup');
  assert.equal(await page.getByText('Welcome Back').count(), 1);
  assert.equal(await page.getByPlaceholder('you@example.com').inputValue(), 'kept@example.com');

  await page.goto(`${origin}/#/`);
  await page.getByRole('button', { name: 'Create New Wallet' }).click();
  await page.getByText('Create Your Account').waitFor();
  assert.equal(await page.evaluate(() => location.hash), '#/auth?mode=signup');
  assert.equal(await page.getByPlaceholder('you@example.com').inputValue(), '');
});
