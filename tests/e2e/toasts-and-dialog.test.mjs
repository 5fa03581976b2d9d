// The toast surface, the modal dialog and a button outside a form, on the real page against
// the local service. Toasts come from refused sign-ins; the dialogs are the dashboard's own.
// Toast lifetimes are read on the page's clock, which these tests stop and move themselves.
import assert from 'node:assert/strict';
import test from 'node:test';
import { openApp, origin, screen, uniqueEmail } from '../support/app.mjs';
import { generateWallet, openWalletApp, signInNewUser, walletCards } from '../support/wallets.mjs';

// More refused sign-ins than the service allows by default within a minute.
const RELAXED_LIMITS = ['--sign-in-limit-per-email', '1000', '--sign-in-limit-per-address', '1000'];
const SHOWN = 'li.toast[data-removing="false"]';
const AWAY = { x: 100, y: 100 };

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** Polls `check` until it holds; the limit only bounds the wait. */
async function poll(check, what) {
  const deadline = Date.now() + 15000;
  while (!(await check())) {
    if (Date.now() > deadline) throw new Error(`gave up waiting until ${what}`);
    await sleep(40);
  }
}

/** Polls `predicate` in the page until it holds. */
const until = (page, predicate, arg, what) => poll(() => page.evaluate(predicate, arg), what);

const shownCount = (page) => page.locator(SHOWN).count();

/** Waits until the stack holds exactly `count` toasts that are not leaving. */
const untilShown = (page, count) =>
  until(page, ([selector, n]) => document.querySelectorAll(selector).length === n, [SHOWN, count], `${count} toasts show`);

/** Waits until no transition or animation of the toast surface is running. */
const untilToastsSettle = (page) =>
  until(page, () => (document.querySelector('.toaster')?.getAnimations({ subtree: true }).length ?? 0) === 0, null, 'toasts settle');

/** Lets the page render what it was told, then runs the effects that wait for the next frame. */
const nextFrames = (page) => page.clock.runFor(100);

/** The sign-in screen with the page's clock stopped: from here on, page time moves only by runFor. */
async function signInScreenOnStoppedClock(t, viewport) {
  const { newPage, errors } = await openApp(t, { serveArgs: RELAXED_LIMITS, viewport });
  const page = await newPage();
  await page.clock.install();
  await page.goto(`${origin}/#/auth`);
  await screen(page, 'auth');
  await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);
  await page.getByPlaceholder('you@example.com').fill(uniqueEmail('nobody'));
  await page.getByPlaceholder('••••••••').fill('wrong-password');
  return { page, errors };
}

/**
 * Submits the form `count` times; each refusal raises one error toast. The page's clock moves
 * 100 ms after each, so the n-th toast raised has 4000 − 100 × (count − n + 1) ms left.
 */
async function raiseRefusals(page, count) {
  const submit = page.getByRole('button', { name: 'Sign In', exact: true });
  for (let i = 0; i < count; i += 1) {
    const before = await shownCount(page);
    await submit.click();
    await untilShown(page, before + 1);
    await nextFrames(page);
  }
  await untilToastsSettle(page);
}

/** Boxes of the toasts not leaving, newest first, with what the stack shows of each. */
function toastBoxes(page) {
  return page.locator(SHOWN).evaluateAll((items) =>
    items.map((item) => {
      const box = item.getBoundingClientRect();
      const body = item.querySelector('.toast__body');
      return {
        left: box.left,
        right: box.right,
        top: box.top,
        bottom: box.bottom,
        width: box.width,
        height: box.height,
        centreX: box.left + box.width / 2,
        centreY: box.top + box.height / 2,
        // Untransformed height of its own content plus the two borders.
        natural: body.offsetHeight + 2,
        opacity: Number(getComputedStyle(item).opacity),
        contentOpacity: Number(getComputedStyle(body).opacity),
        pointer: getComputedStyle(item).pointerEvents,
      };
    }),
  );
}

function near(actual, expected, what) {
  assert.ok(Math.abs(actual - expected) < 0.6, `${what}: ${actual} is not ${expected}`);
}

const stackExpanded = (page) => page.locator('.toaster').getAttribute('data-expanded');

test('four toasts show three: collapsed behind the newest, placed by the window width', async (t) => {
  const { page, errors } = await signInScreenOnStoppedClock(t, { width: 1200, height: 800 });
  await raiseRefusals(page, 4);
  assert.equal(await shownCount(page), 4);
  assert.equal(await page.getByRole('region', { name: /^Notifications/ }).getAttribute('aria-live'), 'polite');

  for (const { width, left, right, bottom } of [
    { width: 1200, left: 1200 - 32 - 356, right: 1200 - 32, bottom: 800 - 32 },
    { width: 601, left: 601 - 32 - 356, right: 601 - 32, bottom: 800 - 32 },
    { width: 600, left: 16, right: 600 - 16, bottom: 800 - 16 },
    { width: 360, left: 16, right: 360 - 16, bottom: 800 - 16 },
  ]) {
    await page.setViewportSize({ width, height: 800 });
    await untilToastsSettle(page);
    const [front, second, third, fourth] = await toastBoxes(page);
    const at = `at ${width} px`;
    near(front.left, left, `front toast's left ${at}`);
    near(front.right, right, `front toast's right ${at}`);
    near(front.bottom, bottom, `front toast's bottom ${at}`);
    near(front.height, front.natural, `front toast's height ${at}`);
    assert.equal(front.contentOpacity, 1);

    // The two behind take the front's height, shrink to 95 % and 90 % and rise 14 px a step,
    // so only their upper edges show, without their text.
    for (const [behind, step] of [
      [second, 1],
      [third, 2],
    ]) {
      const scale = 1 - 0.05 * step;
      near(behind.width, front.width * scale, `width of toast ${step + 1} ${at}`);
      near(behind.height, front.height * scale, `height of toast ${step + 1} ${at}`);
      near(behind.centreX, front.centreX, `centre of toast ${step + 1} ${at}`);
      near(front.centreY - behind.centreY, 14 * step, `lift of toast ${step + 1} ${at}`);
      assert.equal(behind.opacity, 1, `toast ${step + 1} is visible ${at}`);
      assert.equal(behind.contentOpacity, 0, `toast ${step + 1} shows no text ${at}`);
    }
    assert.deepEqual([fourth.opacity, fourth.pointer], [0, 'none'], `the oldest toast is hidden ${at}`);
  }
  assert.deepEqual(errors, []);
});

for (const { how, expand, collapse } of [
  {
    how: 'the pointer over the stack',
    expand: (page) => page.locator(SHOWN).first().hover(),
    collapse: (page) => page.mouse.move(AWAY.x, AWAY.y),
  },
  {
    how: 'Alt+T',
    expand: (page) => page.keyboard.press('Alt+t'),
    collapse: (page) => page.keyboard.press('Escape'),
  },
]) {
  test(`with ${how} the stack spreads out, 14 px apart, and no toast expires until it collapses`, async (t) => {
    const { page } = await signInScreenOnStoppedClock(t, { width: 1200, height: 800 });
    await page.mouse.move(AWAY.x, AWAY.y);
    await raiseRefusals(page, 4);
    // Left now, newest first: 3900, 3800, 3700 and 3600 ms.
    await expand(page);
    assert.equal(await stackExpanded(page), 'true');
    await untilToastsSettle(page);

    const boxes = await toastBoxes(page);
    // The stack rises by 10 px, each toast at its own height, the newest at the bottom.
    near(boxes[0].bottom, 800 - 32 - 10, 'front toast bottom while spread out');
    for (const [index, box] of boxes.slice(0, 3).entries()) {
      near(box.width, 356, `width of toast ${index + 1}`);
      near(box.height, box.natural, `height of toast ${index + 1}`);
      assert.equal(box.contentOpacity, 1, `text of toast ${index + 1}`);
      if (index > 0) near(boxes[index - 1].top - box.bottom, 14, `gap below toast ${index + 1}`);
    }
    assert.equal(boxes[3].opacity, 0, 'the oldest toast stays hidden');

    // Far beyond every lifetime, nothing expires while spread out.
    await page.clock.runFor(10000);
    assert.equal(await shownCount(page), 4);

    await collapse(page);
    assert.equal(await stackExpanded(page), 'false');
    // Each goes on with the time it had left: the oldest (hidden) one first.
    await page.clock.runFor(3650);
    await untilShown(page, 3);
    await page.clock.runFor(200);
    await untilShown(page, 1);
    await page.clock.runFor(100);
    await untilShown(page, 0);
    await page.clock.runFor(200);
    await until(page, () => document.querySelectorAll('li.toast').length === 0, null, 'the last toast has left');
  });
}

test('a toast swiped down or right far or fast enough leaves; up, left or slowly it stays', async (t) => {
  const { page } = await signInScreenOnStoppedClock(t, { width: 1200, height: 800 });
  for (const { drag, dx, dy, pressedMs = 0, leaves } of [
    { drag: 'down 25 px', dx: 0, dy: 25, leaves: 'y' },
    { drag: 'right 25 px', dx: 25, dy: 0, leaves: 'x' },
    { drag: 'right 20 px over a second', dx: 20, dy: 0, pressedMs: 1000, leaves: 'x' },
    { drag: 'down 10 px at once', dx: 0, dy: 10, leaves: 'y' },
    { drag: 'right 10 px over a second', dx: 10, dy: 0, pressedMs: 1000, leaves: null },
    { drag: 'up 25 px', dx: 0, dy: -25, leaves: null },
    { drag: 'left 25 px', dx: -25, dy: 0, leaves: null },
  ]) {
    await page.mouse.move(AWAY.x, AWAY.y);
    await raiseRefusals(page, 1);
    const [before] = await toastBoxes(page);
    const start = { x: before.centreX, y: before.centreY };

    await page.mouse.move(start.x, start.y);
    await page.mouse.down();
    await page.mouse.move(start.x + dx, start.y + dy, { steps: 5 });
    // While held, the toast follows the pointer towards the corner only.
    const [held] = await toastBoxes(page);
    near(held.left - before.left, Math.max(0, dx), `${drag}: horizontal follow`);
    near(held.top - before.top, Math.max(0, dy), `${drag}: vertical follow`);
    if (pressedMs) await page.clock.runFor(pressedMs);
    await page.mouse.up();

    if (leaves) {
      assert.equal(await page.locator('li.toast').first().getAttribute('data-swipe-out'), leaves, drag);
      assert.equal(await shownCount(page), 0, drag);
      await page.clock.runFor(200);
      await until(page, () => document.querySelectorAll('li.toast').length === 0, null, `${drag}: toast left`);
    } else {
      assert.equal(await shownCount(page), 1, drag);
      await untilToastsSettle(page);
      const [after] = await toastBoxes(page);
      near(after.left, before.left, `${drag}: back in place`);
      near(after.top, before.top, `${drag}: back in place`);
      // Clears the stack for the next drag.
      await page.mouse.move(AWAY.x, AWAY.y);
      await page.clock.runFor(4300);
      await until(page, () => document.querySelectorAll('li.toast').length === 0, null, `${drag}: toast expired`);
    }
  }
});

/** The accessible name of the focused element and whether it sits in the open dialog. */
const focused = (page) =>
  page.evaluate(() => {
    const active = document.activeElement;
    return { name: active?.textContent?.trim() ?? '', inDialog: active?.closest('[role="dialog"]') != null };
  });

/** Lets any click or key handler's re-render reach the page. */
const settleFrame = (page) => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve))));

test('the receive dialog: focus stays inside, the page behind is hidden, and only real requests close it', async (t) => {
  const app = await openWalletApp(t);
  const { page } = await signInNewUser(t, app, { tag: 'dialog' });
  await generateWallet(page, 'Bitcoin');
  const receive = walletCards(page).first().getByRole('button', { name: 'Receive' });
  const dialog = page.getByRole('dialog', { name: 'Receive Bitcoin' });
  const open = async () => {
    await receive.click();
    await dialog.waitFor();
  };

  await t.test('focus moves in and Tab and Shift+Tab wrap inside the panel', async () => {
    await open();
    const describedBy = await dialog.getAttribute('aria-describedby');
    assert.equal(await page.locator(`[id="${describedBy}"]`).innerText(), 'Share this address to receive funds');
    assert.deepEqual(await focused(page), { name: 'Copy Address', inDialog: true });
    const forward = [];
    for (let i = 0; i < 3; i += 1) {
      await page.keyboard.press('Tab');
      forward.push((await focused(page)).name);
    }
    assert.deepEqual(forward, ['Show QR Code', 'Close', 'Copy Address']);
    const backward = [];
    for (let i = 0; i < 3; i += 1) {
      await page.keyboard.press('Shift+Tab');
      backward.push((await focused(page)).name);
    }
    assert.deepEqual(backward, ['Close', 'Show QR Code', 'Copy Address']);
  });

  await t.test('the page behind is inert and hidden from assistive technology; toasts are not', async () => {
    assert.equal(await page.getByRole('button', { name: 'Sign Out' }).count(), 0);
    const signOut = page.getByRole('button', { name: 'Sign Out', includeHidden: true });
    assert.deepEqual(
      await signOut.evaluate((button) => [button.closest('[inert]') !== null, button.closest('[aria-hidden="true"]') !== null]),
      [true, true],
    );
    // Script focus into the page behind does not leave the panel.
    await signOut.evaluate((button) => button.focus());
    assert.equal((await focused(page)).inDialog, true);

    await dialog.getByRole('button', { name: 'Copy Address' }).click();
    await page.getByRole('region', { name: /^Notifications/ }).getByText('Address copied to clipboard').waitFor();
    // Escape inside the spread-out stack is the stack's own: the dialog stays.
    await page.keyboard.press('Alt+t');
    await page.keyboard.press('Escape');
    await settleFrame(page);
    assert.equal(await dialog.isVisible(), true);
    await page.keyboard.press('Tab');
    assert.equal((await focused(page)).inDialog, true);
  });

  await t.test('Escape, the close button and a primary press outside close it; focus returns to "Receive"', async () => {
    // A press on the right end of the "Transactions" tab, beside the panel: it must close the
    // dialog and not reach the tab behind.
    const tabBehind = page.getByRole('tab', { name: 'Transactions', includeHidden: true });
    const tab = await tabBehind.boundingBox();
    const panel = await dialog.boundingBox();
    const outside = { x: tab.x + tab.width - 4, y: tab.y + tab.height / 2 };
    assert.ok(outside.x > panel.x + panel.width, 'the press lands beside the panel');
    for (const { how, act } of [
      { how: 'Escape', act: () => page.keyboard.press('Escape') },
      { how: 'the close button', act: () => dialog.getByRole('button', { name: 'Close' }).click() },
      { how: 'a primary press outside', act: () => page.mouse.click(outside.x, outside.y) },
    ]) {
      if (!(await dialog.isVisible())) await open();
      await act();
      await dialog.waitFor({ state: 'detached' });
      assert.equal(await receive.evaluate((button) => button === document.activeElement), true, how);
      assert.equal(await tabBehind.getAttribute('aria-selected'), 'false', how);
    }
  });

  await t.test('a secondary press or a Ctrl press outside leaves it open', async () => {
    await open();
    for (const { how, act } of [
      { how: 'secondary press', act: () => page.mouse.click(20, 20, { button: 'right' }) },
      {
        how: 'Ctrl and primary press',
        act: async () => {
          await page.keyboard.down('Control');
          await page.mouse.click(20, 20);
          await page.keyboard.up('Control');
        },
      },
    ]) {
      await act();
      await settleFrame(page);
      assert.equal(await dialog.isVisible(), true, how);
      assert.equal((await focused(page)).inDialog, true, how);
    }
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
  });

  await t.test('below 640 px the panel has square corners and a centred header', async () => {
    for (const { width, radius, align } of [
      { width: 360, radius: '0px', align: 'center' },
      { width: 639, radius: '0px', align: 'center' },
      { width: 640, radius: '12px', align: 'left' },
      { width: 1200, radius: '12px', align: 'left' },
    ]) {
      await page.setViewportSize({ width, height: 800 });
      await open();
      await until(page, () => document.querySelector('[role="dialog"]').getAnimations().length === 0, null, 'dialog entered');
      const look = await dialog.evaluate((panel) => {
        const box = panel.getBoundingClientRect();
        return {
          radius: getComputedStyle(panel).borderTopLeftRadius,
          align: getComputedStyle(panel.querySelector('h2').parentElement).textAlign,
          width: box.width,
          centreX: box.left + box.width / 2,
          centreY: box.top + box.height / 2,
        };
      });
      assert.deepEqual([look.radius, look.align], [radius, align], `at ${width} px`);
      near(look.width, Math.min(400, width), `panel width at ${width} px`);
      near(look.centreX, width / 2, `panel centre at ${width} px`);
      near(look.centreY, 400, `panel middle at ${width} px`);
      await page.keyboard.press('Escape');
      await dialog.waitFor({ state: 'detached' });
    }
  });
});

test('Enter in the send dialog\'s fields sends nothing; only "Send" does', async (t) => {
  const app = await openWalletApp(t);
  const { page } = await signInNewUser(t, app, { tag: 'enter' });
  await generateWallet(page, 'Bitcoin');
  const sends = [];
  page.on('request', (request) => request.url().includes('/functions/v1/send-') && sends.push(request.url()));

  await walletCards(page).first().getByRole('button', { name: 'Send' }).click();
  const dialog = page.getByRole('dialog', { name: 'Send Bitcoin' });
  await dialog.waitFor();
  await page.locator('li.toast').first().waitFor({ state: 'detached' });
  const recipient = dialog.getByPlaceholder('Enter Bitcoin address');
  const amount = dialog.getByPlaceholder('0.0 BTC');
  await recipient.fill('bc1qrecipient');
  await amount.fill('0.5');
  for (const field of [recipient, amount]) {
    await field.press('Enter');
    await settleFrame(page);
  }
  assert.deepEqual(sends, []);
  assert.equal(await page.locator('li.toast').count(), 0);
  assert.deepEqual([await recipient.inputValue(), await amount.inputValue()], ['bc1qrecipient', '0.5']);
  assert.equal(await dialog.isVisible(), true);

  await dialog.getByRole('button', { name: 'Send', exact: true }).click();
  await poll(() => sends.length > 0, 'the send request went out');
  assert.equal(sends.length, 1);
  assert.match(sends[0], /\/functions\/v1\/send-btc-transaction$/);
});
