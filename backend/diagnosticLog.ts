// The diagnostic log is the engine's console. Every entry passes through here so that
// no token, password or key reaches it, whatever object a caller hands over.

// Field names that hold secrets: access_token, refresh_token, password, privateKey, apikey, ...
// ("tokenBalances" is ordinary data and stays).
const secretField = /token$|password|secret|private.?key|apikey|authorization|jwt/i;
// Three base64url parts starting with an encoded JSON header: a JSON Web Token.
const jwtText = /eyJ[\w-]*\.[\w-]+\.[\w-]*/g;
const redacted = '[redacted]';

/** Writes "<context>" followed by the error, with secrets blanked out. */
export function logDiagnostic(context: string, error: unknown): void {
  console.error(context, redactForLog(error));
}

/** A copy of `value` fit for the log: secret fields and token-shaped texts are replaced. */
export function redactForLog(value: unknown, seen = new WeakSet<object>()): unknown {
  if (typeof value === 'string') return value.replace(jwtText, redacted);
  if (typeof value !== 'object' || value === null) return value;
  if (seen.has(value)) return '[circular]';
  seen.add(value);
  if (typeof Response !== 'undefined' && value instanceof Response) {
    return { status: value.status, statusText: value.statusText, url: value.url };
  }
  if (Array.isArray(value)) return value.map((item) => redactForLog(item, seen));
  const copy: Record<string, unknown> = {};
  if (value instanceof Error) {
    copy.name = value.name;
    copy.message = redactForLog(value.message, seen);
    copy.stack = redactForLog(value.stack, seen);
  }
  for (const [key, field] of Object.entries(value)) {
    copy[key] = secretField.test(key) ? redacted : redactForLog(field, seen);
  }
  return copy;
}
