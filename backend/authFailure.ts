import { backendError, isRecord, thrownMessage } from './backendError';
import type { BackendError } from './records';

/** Gateway trouble: the body is not read, so only the status is known. */
export function unavailableMessage(status: number): string {
  return `The service is temporarily unavailable (status ${status}). Please try again in a moment.`;
}

export const sessionMissingMessage = 'Auth session missing!';

export function sessionMissing(): BackendError {
  return backendError({ message: sessionMissingMessage, status: 400 });
}

/** The request got no answer at all. */
export function transportFailure(thrown: unknown): BackendError {
  return backendError({ message: thrownMessage(thrown), retryable: true });
}

/** A 2xx answer whose body should have been JSON but was not. */
export function unreadableSuccess(thrown: unknown): BackendError {
  return backendError({ message: thrownMessage(thrown), retryable: true });
}

const gatewayStatuses = new Set([502, 503, 504]);
// Error answers use the body's `code` only from this API version on; older ones put it in `error_code`.
const newErrorFormatSince = '2024-01-01';
const apiVersionDate = /^2\d{3}-(0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01])$/;

/** Turns an auth answer outside 2xx into its `BackendError`. */
export async function failureFromAnswer(response: Response): Promise<BackendError> {
  if (gatewayStatuses.has(response.status)) {
    return backendError({ message: unavailableMessage(response.status), status: response.status, retryable: true });
  }
  let body: unknown;
  try {
    body = JSON.parse(await response.text());
  } catch (thrown) {
    return backendError({ message: thrownMessage(thrown) });
  }
  const fields = isRecord(body) ? body : {};
  const code = errorCode(response, fields);
  const message = firstText(fields, ['msg', 'message', 'error_description', 'error']) ?? JSON.stringify(body);
  const reasons = weakPasswordReasons(fields);
  if (code === 'weak_password' || (code === undefined && reasons.length > 0)) {
    return backendError({ message, status: response.status, code: 'weak_password', reasons });
  }
  if (code === 'session_not_found') return sessionMissing();
  return backendError({ message, status: response.status || 500, code: code ?? '' });
}

function errorCode(response: Response, body: Record<string, unknown>): string | undefined {
  const version = response.headers.get('X-Supabase-Api-Version')?.trim() ?? '';
  if (apiVersionDate.test(version) && version >= newErrorFormatSince && typeof body.code === 'string') {
    return body.code;
  }
  return typeof body.error_code === 'string' ? body.error_code : undefined;
}

function firstText(body: Record<string, unknown>, names: string[]): string | undefined {
  for (const name of names) {
    const value = body[name];
    if (typeof value === 'string' && value !== '') return value;
  }
  return undefined;
}

function weakPasswordReasons(body: Record<string, unknown>): string[] {
  const weak = body.weak_password;
  if (!isRecord(weak) || !Array.isArray(weak.reasons)) return [];
  return weak.reasons.every((reason) => typeof reason === 'string') ? (weak.reasons as string[]) : [];
}

/**
 * Whether a failed renewal means the service has refused the refresh token for good, so the
 * stored session must go. A trouble answer of the service (5xx, rate limit, an unreadable error
 * body) says nothing about the token; dropping the session on one would sign the user out
 * while the token is still good.
 */
export function isRefusal(error: BackendError): boolean {
  if (error.retryable) return false;
  return error.status >= 400 && error.status < 500 && error.status !== 429;
}

export function isSessionMissing(error: BackendError): boolean {
  return error.message === sessionMissingMessage && error.status === 400 && error.code === '';
}
