import { describe, expect, it } from 'vitest';
import { unavailableMessage } from './authFailure';
import type { BackendError } from './records';
import {
  makeSession,
  settle,
  startClient,
  storedSession,
  type Answer,
  useHarness,
} from './testing/fakeService';

const newFormat = { 'X-Supabase-Api-Version': '2024-01-01' };

const h = useHarness();

async function signInAnswered(answer: Answer): Promise<BackendError | null> {
  h.service.on('POST', 'auth/v1/token', answer);
  const client = startClient(h.service);
  await settle();
  const { error } = await client.signInWithEmail('ada@example.com', 'correct horse');
  return error;
}

describe('a failed auth request', () => {
  it.each<[string, Answer, Partial<BackendError>]>([
    ['no answer', 'unreachable', { message: 'fetch failed', status: 0, retryable: true }],
    [
      'old error format, code in error_code',
      { status: 400, json: { code: 400, error_code: 'invalid_credentials', msg: 'Invalid login credentials' } },
      { message: 'Invalid login credentials', status: 400, code: 'invalid_credentials' },
    ],
    [
      'new error format announced by the answer',
      { status: 400, headers: newFormat, json: { code: 'email_not_confirmed', message: 'Email not confirmed' } },
      { message: 'Email not confirmed', status: 400, code: 'email_not_confirmed' },
    ],
    [
      'text code without the version header',
      { status: 400, json: { code: 'invalid_credentials', message: 'Invalid login credentials' } },
      { code: '' },
    ],
    [
      'version date before 2024-01-01',
      { status: 400, headers: { 'X-Supabase-Api-Version': '2023-12-31' }, json: { code: 'x', error_code: 'y', msg: 'm' } },
      { code: 'y' },
    ],
    [
      'version header that is not a date',
      { status: 400, headers: { 'X-Supabase-Api-Version': '2024-13-01' }, json: { code: 'x', error_code: 'y', msg: 'm' } },
      { code: 'y' },
    ],
    [
      'new version but a numeric code',
      { status: 429, headers: { 'X-Supabase-Api-Version': '2025-06-15' }, json: { code: 429, error_code: 'over_request_rate_limit', msg: 'Request rate limit reached' } },
      { code: 'over_request_rate_limit', status: 429 },
    ],
    ['msg comes first', { status: 400, json: { msg: 'a', message: 'b', error_description: 'c', error: 'd' } }, { message: 'a' }],
    ['empty texts are passed over', { status: 400, json: { msg: '', message: '', error_description: 'c', error: 'd' } }, { message: 'c' }],
    ['error last', { status: 400, json: { error: 'invalid_request' } }, { message: 'invalid_request' }],
    ['no message field: the body as JSON', { status: 418, json: { teapot: true } }, { message: '{"teapot":true}', status: 418 }],
    [
      'weak password by its code',
      { status: 422, headers: newFormat, json: { code: 'weak_password', message: 'Password should be at least 6 characters.', weak_password: { reasons: ['length'] } } },
      { message: 'Password should be at least 6 characters.', status: 422, code: 'weak_password', reasons: ['length'] },
    ],
    [
      'weak password without a code, by its reasons',
      { status: 422, json: { msg: 'Too weak', weak_password: { reasons: ['characters', 'pwned'] } } },
      { message: 'Too weak', code: 'weak_password', reasons: ['characters', 'pwned'] },
    ],
    [
      'a weak_password field without reasons is an ordinary failure',
      { status: 422, json: { msg: 'Too weak', weak_password: { reasons: [] } } },
      { message: 'Too weak', code: '' },
    ],
    [
      'session_not_found, whatever the status',
      { status: 403, headers: newFormat, json: { code: 'session_not_found', message: 'Session from session_id claim in JWT does not exist' } },
      { message: 'Auth session missing!', status: 400, code: '' },
    ],
    [
      'an error body that is not JSON',
      { status: 500, text: 'Internal Server Error' },
      { message: expect.stringMatching(/JSON/), status: 0 },
    ],
    ['a 2xx body that is not JSON', { status: 200, text: '<html>' }, { message: expect.stringMatching(/JSON/), status: 0, retryable: true }],
    ['a 2xx answer without tokens', { json: { user: { id: 'u1' } } }, { message: 'Auth session or user missing', status: 500 }],
    [
      'a 2xx session without its user',
      { json: { ...makeSession(3600), user: undefined } },
      { message: 'Auth session or user missing', status: 500 },
    ],
  ])('%s', async (_, answer, { retryable = false, ...expected }) => {
    const error = await signInAnswered(answer);
    expect(error).toMatchObject(expected);
    expect(error?.retryable ?? false).toBe(retryable);
    expect(storedSession()).toBeNull();
  });

  it.each([502, 503, 504])('with status %i is retryable and leaves the body unread', async (status) => {
    const error = await signInAnswered({ status, json: { msg: 'should not be read' } });
    expect(error).toEqual({ message: unavailableMessage(status), status, code: '', details: '', hint: '', retryable: true });
    expect(h.service.responses[0]!.bodyUsed).toBe(false);
  });
});
