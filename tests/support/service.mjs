import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { join } from 'node:path';
import { buildDir } from './page.mjs';
import { startProgram } from './processes.mjs';

/**
 * Starts the local service on the data folder that `make test` prepared (and built the page
 * against). Extra arguments such as '--require-confirmation' are passed to `serve`.
 * Returns the service's address.
 */
export async function startService(t, ...extra) {
  const data = process.env.TOLVANE_TEST_SERVICE_DATA;
  if (!data) throw new Error('TOLVANE_TEST_SERVICE_DATA is not set: run the browser tests through `make test`');
  const { match } = await startProgram(t, join(buildDir, 'tolvane-server'), ['serve', '--data', data, ...extra], {
    ready: /SERVICE_URL=(\S+)/,
  });
  return match[1];
}

/** Runs an operator command of the service on the same data folder, e.g. ['grant-admin', email]. */
export async function serviceCommand(args) {
  const data = process.env.TOLVANE_TEST_SERVICE_DATA;
  const { stdout } = await promisify(execFile)(join(buildDir, 'tolvane-server'), [...args, '--data', data]);
  return stdout;
}
