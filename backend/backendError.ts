import type { BackendError } from './records';

/** Builds a `BackendError`, leaving unnamed fields empty. */
export function backendError(fields: Partial<BackendError> & { message: string }): BackendError {
  return { status: 0, code: '', details: '', hint: '', ...fields };
}

/** The error's own text, for failures that come as thrown values. */
export function thrownMessage(thrown: unknown): string {
  return thrown instanceof Error ? thrown.message : String(thrown);
}

/** Text of a JSON field that may be missing or null. */
export function textField(value: unknown): string {
  if (value === undefined || value === null) return '';
  return typeof value === 'string' ? value : JSON.stringify(value);
}

export function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}
