import { mkdtemp, rm } from 'node:fs/promises';
import http from 'node:http';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { startProgram } from './processes.mjs';

// `make test` and the scripts name their build folder in BUILD.
export const buildDir = resolve(process.env.BUILD_DIR ?? process.env.BUILD ?? 'build');
export const origin = 'http://tolvane.localhost';

/** Serves the embedded page store on a free loopback port. */
export async function startAssetServer(t) {
  const { match } = await startProgram(t, join(buildDir, 'tolvane-assets'), ['--port', '0'], {
    ready: /listening on http:\/\/127\.0\.0\.1:(\d+)/,
  });
  return Number(match[1]);
}

/**
 * Debian's Chromium with a fresh profile, resolving tolvane.localhost to the asset server,
 * so the page runs at exactly its real origin. Returns the browser context.
 */
export async function launchBrowser(t, assetPort) {
  const profile = await mkdtemp(join(tmpdir(), 'tolvane-chromium-'));
  const browser = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: [
      '--headless',
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      `--host-resolver-rules=MAP tolvane.localhost 127.0.0.1:${assetPort}`,
    ],
  });
  t.after(async () => {
    await browser.close();
    await rm(profile, { recursive: true, force: true });
  });
  return browser;
}

/** One HTTP request with an exact Host header (fetch would replace it). */
export function rawRequest(port, method, host, path = '/') {
  return new Promise((resolvePromise, reject) => {
    const request = http.request({ host: '127.0.0.1', port, method, path, headers: { host } }, (response) => {
      response.resume();
      response.on('end', () => resolvePromise(response.statusCode));
    });
    request.on('error', reject);
    request.end();
  });
}
