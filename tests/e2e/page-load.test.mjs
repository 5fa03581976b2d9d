import assert from 'node:assert/strict';
import test from 'node:test';
import { holdSessionRead } from '../support/app.mjs';
import { launchBrowser, origin, rawRequest, startAssetServer } from '../support/page.mjs';

test('the page loads at its origin with its modules and style sheet, and mounts the spinner', async (t) => {
  const browser = await launchBrowser(t, await startAssetServer(t));
  const page = browser.pages()[0] ?? (await browser.newPage());
  const types = new Map();
  page.on('response', (response) => types.set(new URL(response.url()).pathname, response.headers()['content-type']));
  const failures = [];
  page.on('pageerror', (error) => failures.push(error.message));
  // The spinner gives way once the stored session has been read; keep it reading.
  await holdSessionRead(page);

  await page.goto(`${origin}/`);
  const ring = page.locator('.startup-spinner__ring');
  await ring.waitFor();

  assert.equal(await page.evaluate(() => location.origin), origin);
  assert.equal(await page.title(), 'Tolvane - Wallet');
  assert.deepEqual(Object.fromEntries([...types].filter(([path]) => path.startsWith('/assets/')).sort()), {
    '/assets/vendor-BxPb8l1L.js': 'text/javascript',
    '/assets/wallet-9g3AJE-3.css': 'text/css',
    '/assets/wallet-CAPGfVsz.js': 'text/javascript',
    '/assets/wallet-DNzkrjPV.js': 'text/javascript',
  });
  assert.equal(types.get('/'), 'text/html');
  assert.deepEqual(failures, []);

  const look = await ring.evaluate((element) => {
    const style = getComputedStyle(element);
    const box = element.getBoundingClientRect();
    return {
      size: [element.offsetWidth, element.offsetHeight],
      borderBottom: style.borderBottomWidth,
      borderTop: style.borderTopWidth,
      animation: [style.animationDuration, style.animationTimingFunction, style.animationIterationCount],
      centre: [box.x + box.width / 2, box.y + box.height / 2],
      viewport: [innerWidth / 2, innerHeight / 2],
    };
  });
  assert.deepEqual(look.size, [48, 48]);
  assert.equal(look.borderBottom, '2px');
  assert.equal(look.borderTop, '0px');
  assert.deepEqual(look.animation, ['1s', 'linear', 'infinite']);
  assert.deepEqual(look.centre, look.viewport);
});

test('route paths and unknown files fall back to the entry document; sniffing beats the extension', async (t) => {
  const browser = await launchBrowser(t, await startAssetServer(t));
  const page = browser.pages()[0] ?? (await browser.newPage());
  await page.goto(`${origin}/`);
  const answers = await page.evaluate(async () => {
    const paths = ['/dashboard', '/assets/missing.js', '/favicon.ico', '/icon-512.png', '/placeholder.svg', '/robots.txt', '/assets/wallet%2DDNzkrjPV.js/'];
    return Promise.all(
      paths.map(async (path) => {
        const response = await fetch(path);
        const body = await response.text();
        return [path, response.status, response.headers.get('content-type'), body.slice(0, 15)];
      }),
    );
  });
  assert.deepEqual(answers, [
    ['/dashboard', 200, 'text/html', '<!doctype html>'],
    ['/assets/missing.js', 200, 'text/html', '<!doctype html>'],
    ['/favicon.ico', 200, 'image/png', answers[2][3]],
    ['/icon-512.png', 200, 'image/jpeg', answers[3][3]],
    ['/placeholder.svg', 200, 'image/svg+xml', answers[4][3]],
    ['/robots.txt', 200, 'text/plain', 'User-agent: Goo'],
    ['/assets/wallet%2DDNzkrjPV.js/', 200, 'text/javascript', answers[6][3]],
  ]);
  assert.match(answers[6][3], /^\/\/ Entry module|^import/);
});

test('the origin server answers GET and HEAD for its own host only', async (t) => {
  const port = await startAssetServer(t);
  const answers = [];
  for (const [method, host, path] of [
    ['GET', 'tolvane.localhost', '/'],
    ['HEAD', 'tolvane.localhost', '/'],
    ['GET', 'evil.localhost', '/'],
    ['GET', 'tolvane.localhost:8080', '/'],
    ['POST', 'tolvane.localhost', '/'],
    ['GET', 'anything', 'http://tolvane.localhost/robots.txt'],
    ['GET', 'tolvane.localhost', 'http://evil.localhost/'],
  ]) {
    answers.push([method, host, path, await rawRequest(port, method, host, path)]);
  }
  assert.deepEqual(answers.map((a) => a[3]), [200, 200, 403, 403, 403, 200, 403]);
});
