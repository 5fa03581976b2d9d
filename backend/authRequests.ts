import { backendError, isRecord } from './backendError';
import { failureFromAnswer, sessionMissing, transportFailure, unreadableSuccess } from './authFailure';
import type { BackendError, Session, User } from './records';
import { clientInfo, type Connection } from './settings';

export type FetchFunction = typeof fetch;

export interface SessionAnswer {
  user: User | null;
  session: Session | null;
  error: BackendError | null;
}

export type RenewalAnswer = { session: Session; error: null } | { session: null; error: BackendError };

interface AuthCall {
  method: 'GET' | 'POST';
  path: string;
  query?: Record<string, string>;
  bearer?: string;
  body?: unknown;
  /** The logout answer carries nothing the client needs. */
  readBody: boolean;
}

type CallOutcome = { body: unknown; error: null } | { body: null; error: BackendError };

const apiVersion = '2024-01-01';

/** The five requests the client sends to the auth service, each turned into a result or a failure. */
export class AuthRequests {
  constructor(
    private readonly connection: Connection,
    private readonly fetcher: FetchFunction,
  ) {}

  async signUp(email: string, password: string, redirectTo: string): Promise<SessionAnswer> {
    const { body, error } = await this.call({
      method: 'POST',
      path: '/signup',
      query: { redirect_to: redirectTo },
      body: { email, password, data: {}, gotrue_meta_security: {}, code_challenge: null, code_challenge_method: null },
      readBody: true,
    });
    if (error) return { user: null, session: null, error };
    const user = isRecord(body) && isRecord(body.user) ? body.user : body;
    return { user: isRecord(user) ? (user as User) : null, session: sessionFrom(body), error: null };
  }

  async signInWithPassword(email: string, password: string): Promise<SessionAnswer> {
    const { body, error } = await this.call({
      method: 'POST',
      path: '/token',
      query: { grant_type: 'password' },
      body: { email, password, gotrue_meta_security: {} },
      readBody: true,
    });
    if (error) return { user: null, session: null, error };
    const session = sessionFrom(body);
    if (!session || !isRecord(session.user)) {
      return { user: null, session: null, error: backendError({ message: 'Auth session or user missing', status: 500 }) };
    }
    return { user: session.user, session, error: null };
  }

  async renew(refreshToken: string): Promise<RenewalAnswer> {
    const { body, error } = await this.call({
      method: 'POST',
      path: '/token',
      query: { grant_type: 'refresh_token' },
      body: { refresh_token: refreshToken },
      readBody: true,
    });
    if (error) return { session: null, error };
    const session = sessionFrom(body);
    return session ? { session, error: null } : { session: null, error: sessionMissing() };
  }

  async fetchUser(accessToken: string): Promise<{ user: User | null; error: BackendError | null }> {
    const { body, error } = await this.call({ method: 'GET', path: '/user', bearer: accessToken, readBody: true });
    if (error) return { user: null, error };
    const user = isRecord(body) && isRecord(body.user) ? body.user : body;
    return { user: isRecord(user) ? (user as User) : null, error: null };
  }

  async logout(accessToken: string): Promise<BackendError | null> {
    const { error } = await this.call({
      method: 'POST',
      path: '/logout',
      query: { scope: 'global' },
      bearer: accessToken,
      readBody: false,
    });
    return error;
  }

  private async call(call: AuthCall): Promise<CallOutcome> {
    const query = call.query ? `?${new URLSearchParams(call.query).toString()}` : '';
    const headers: Record<string, string> = {
      apikey: this.connection.anonKey,
      Authorization: `Bearer ${call.bearer ?? this.connection.anonKey}`,
      'X-Client-Info': clientInfo,
      'X-Supabase-Api-Version': apiVersion,
    };
    if (call.method === 'POST') headers['Content-Type'] = 'application/json;charset=UTF-8';
    const init: RequestInit = { method: call.method, headers };
    if (call.body !== undefined) init.body = JSON.stringify(call.body);

    let response: Response;
    let text = '';
    try {
      response = await this.fetcher(`${this.connection.base}auth/v1${call.path}${query}`, init);
      if (response.ok && call.readBody) text = await response.text();
    } catch (thrown) {
      return { body: null, error: transportFailure(thrown) };
    }
    if (!response.ok) return { body: null, error: await failureFromAnswer(response) };
    if (!call.readBody) return { body: null, error: null };
    try {
      return { body: JSON.parse(text), error: null };
    } catch (thrown) {
      return { body: null, error: unreadableSuccess(thrown) };
    }
  }
}

/** The session an answer carries, with `expires_at` filled in when the service left it out. */
export function sessionFrom(body: unknown): Session | null {
  if (!isRecord(body) || !body.access_token || !body.refresh_token || !body.expires_in) return null;
  const session = { ...body } as Session;
  if (!session.expires_at) session.expires_at = Math.round(Date.now() / 1000) + Number(session.expires_in);
  return session;
}
