import { backendError, thrownMessage } from './backendError';
import type { FetchFunction } from './authRequests';
import type { BackendError, FunctionName } from './records';
import { clientInfo, type Connection } from './settings';

/** The decoded reply of a remote function, or the reason there is none. */
export type FunctionResult<T = unknown> = { data: T; error: null } | { data: null; error: BackendError };

/** Posts a JSON body to one of the service's remote functions and decodes the reply. */
export async function invokeFunction<T = unknown>(
  connection: Connection,
  fetcher: FetchFunction,
  bearer: string,
  name: FunctionName,
  body: Record<string, unknown>,
): Promise<FunctionResult<T>> {
  let response: Response;
  try {
    response = await fetcher(`${connection.base}functions/v1/${name}`, {
      method: 'POST',
      headers: {
        apikey: connection.anonKey,
        Authorization: `Bearer ${bearer}`,
        'X-Client-Info': clientInfo,
        'Content-Type': 'application/json',
      },
      body: JSON.stringify(body),
    });
  } catch {
    return { data: null, error: backendError({ message: 'Failed to send a request to the Edge Function' }) };
  }
  // The answer stays attached to these two for the log; their bodies are not read.
  if (response.headers.get('x-relay-error') === 'true') {
    return failure({ message: 'Relay Error invoking the Edge Function', status: response.status, response });
  }
  if (!response.ok) {
    return failure({ message: 'Edge Function returned a non-2xx status code', status: response.status, response });
  }
  const mediaType = (response.headers.get('Content-Type') ?? 'text/plain').split(';')[0]!.trim().toLowerCase();
  let text: string;
  try {
    text = await response.text();
  } catch {
    return failure({ message: 'Failed to send a request to the Edge Function', status: response.status });
  }
  if (mediaType !== 'application/json') return { data: text as T, error: null };
  try {
    return { data: JSON.parse(text) as T, error: null };
  } catch (thrown) {
    return failure({ message: thrownMessage(thrown), status: response.status });
  }
}

function failure(fields: Partial<BackendError> & { message: string }): FunctionResult<never> {
  return { data: null, error: backendError(fields) };
}
