import { isRecord } from './backendError';
import type { FunctionResult } from './remoteFunctions';

/** How a remote function call ended for a dialog: its reply's fields, or the message to show. */
export type FunctionOutcome<T> = { ok: true; reply: Partial<T> } | { ok: false; message: string };

/**
 * Judges a remote function's result the way the generator, send and key dialogs do:
 * a `BackendError` fails with its message; a reply whose `error` field is set (anything
 * but empty text, null, false or 0) fails with that value as text; otherwise the reply's
 * fields are used. An empty failure message gives way to `fallback`. A reply that is not
 * a JSON object (plain text, null, a list) has no fields, so the caller finds none of its own.
 */
export function judgeFunctionReply<T>(result: FunctionResult, fallback: string): FunctionOutcome<T> {
  if (result.error) return { ok: false, message: result.error.message || fallback };
  const reply = isRecord(result.data) ? result.data : {};
  const error = reply.error;
  if (error !== undefined && error !== null && error !== '' && error !== false && error !== 0) {
    const message = typeof error === 'string' ? error : JSON.stringify(error);
    return { ok: false, message: message || fallback };
  }
  return { ok: true, reply: reply as Partial<T> };
}
