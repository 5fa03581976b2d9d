import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import test from 'node:test';
import { openApp, origin, screen } from '../support/app.mjs';
import { buildDir } from '../support/page.mjs';

const shots = join(buildDir, 'screenshots');

/** Box, paddings and the few looks the layout names, of the first element matching `selector`. */
function measure(page, selector) {
  return page.locator(selector).first().evaluate((element) => {
    const style = getComputedStyle(element);
    const box = element.getBoundingClientRect();
    return {
      x: Math.round(box.x),
      y: Math.round(box.y),
      width: Math.round(box.width),
      height: Math.round(box.height),
      padding: style.paddingLeft,
      font: `${style.fontSize} ${style.fontWeight}`,
      borderTop: style.borderTopWidth,
    };
  });
}

for (const viewport of [
  { width: 1200, height: 800 },
  { width: 600, height: 800 },
]) {
  const wide = viewport.width >= 768;
  const label = `${viewport.width}x${viewport.height}`;

  test(`welcome and sign-in screens keep their layout at ${label}`, async (t) => {
    const { newPage, errors } = await openApp(t, { viewport });
    const page = await newPage();
    await mkdir(shots, { recursive: true });

    await page.goto(`${origin}/`);
    await screen(page, 'welcome');
    await page.locator('.welcome-card__logo').evaluate((img) => img.decode());
    await page.screenshot({ path: join(shots, `welcome-${label}.png`) });

    const card = await measure(page, '.welcome-card');
    assert.equal(card.width, 448);
    assert.equal(card.x, (viewport.width - 448) / 2);
    assert.equal(card.padding, wide ? '32px' : '24px');
    assert.equal((await measure(page, '.welcome-card__logo')).height, 80);
    assert.equal((await measure(page, 'h1')).font, '30px 700');
    const [create, signIn] = await Promise.all([
      measure(page, 'button:has-text("Create New Wallet")'),
      measure(page, 'button:has-text("Sign In")'),
    ]);
    assert.deepEqual([create.height, signIn.height, create.width], [48, 48, 448 - 2 - 2 * parseInt(card.padding)]);
    assert.equal(signIn.y - (create.y + create.height), 12);
    assert.equal((await measure(page, '.secure-note')).borderTop, '1px');

    await page.getByRole('button', { name: 'Sign In' }).click();
    await screen(page, 'auth');
    await page.screenshot({ path: join(shots, `sign-in-${label}.png`) });
    const authCard = await measure(page, '.auth-screen .card');
    assert.equal(authCard.width, 448);
    assert.equal(authCard.padding, '24px');
    assert.deepEqual(
      [(await measure(page, '.auth-card__badge')).width, (await measure(page, '.auth-card__badge')).height],
      [64, 64],
    );
    assert.equal((await measure(page, 'h1')).font, '24px 700');
    assert.equal((await measure(page, 'input[type=email]')).height, 40);
    assert.equal((await measure(page, 'button[type=submit]')).width, 448 - 2 - 48);
    assert.deepEqual(errors, []);
  });
}
