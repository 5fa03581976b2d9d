// Test doubles of the page's surroundings: a fetch that records requests and replays
// answers, a page whose visibility the test switches, and session fixtures.
import { afterEach, beforeEach, expect, vi, type MockInstance } from 'vitest';
import type { FetchFunction } from '../authRequests';
import { createBackendClient, type BackendClient } from '../backendClient';
import type { PageVisibility } from '../refreshTicker';
import type { BackendSettings } from '../settings';
import type { Session } from '../records';

export const anonKey = 'eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJyb2xlIjoiYW5vbiJ9.anon-signature';
export const settings: BackendSettings = { serviceUrl: 'https://abcdefghij.supabase.co', anonKey };
export const storageKey = 'sb-abcdefghij-auth-token';

export interface RecordedRequest {
  method: string;
  /** Path and query under the service address, e.g. "auth/v1/token?grant_type=password". */
  target: string;
  headers: Record<string, string>;
  body: string | undefined;
  /** The fake clock when the request went out. */
  at: number;
}

export type Answer =
  | { status?: number; json?: unknown; text?: string; headers?: Record<string, string> }
  | 'unreachable'
  | (() => Promise<Answer>);

interface Route {
  method: string;
  path: string;
  answers: Answer[];
}

/**
 * Answers requests by method and path (query ignored). Each route gives its answers in turn
 * and repeats the last one. A request without a route fails the test in `unexpected`.
 */
export class FakeService {
  readonly requests: RecordedRequest[] = [];
  readonly responses: Response[] = [];
  readonly unexpected: string[] = [];
  private readonly routes: Route[] = [];

  on(method: string, path: string, ...answers: Answer[]): this {
    this.routes.unshift({ method, path, answers });
    return this;
  }

  requestsTo(method: string, path: string): RecordedRequest[] {
    return this.requests.filter((r) => r.method === method && r.target.split('?')[0] === path);
  }

  readonly fetch: FetchFunction = async (input, init) => {
    const url = String(input);
    if (!url.startsWith(`${settings.serviceUrl}/`)) throw new Error(`request outside the service: ${url}`);
    const request: RecordedRequest = {
      method: init?.method ?? 'GET',
      target: url.slice(settings.serviceUrl.length + 1),
      headers: { ...(init?.headers as Record<string, string>) },
      body: init?.body === undefined ? undefined : String(init.body),
      at: Date.now(),
    };
    this.requests.push(request);
    const path = request.target.split('?')[0];
    const route = this.routes.find((r) => r.method === request.method && r.path === path);
    if (!route) {
      this.unexpected.push(`${request.method} ${request.target}`);
      throw new TypeError('no route in the fake service');
    }
    let answer = route.answers.length > 1 ? route.answers.shift()! : route.answers[0]!;
    while (typeof answer === 'function') answer = await answer();
    if (answer === 'unreachable') throw new TypeError('fetch failed');
    const status = answer.status ?? 200;
    const headers = new Headers(answer.headers);
    let body: string | null = answer.text ?? null;
    if (answer.json !== undefined) {
      body = JSON.stringify(answer.json);
      if (!headers.has('Content-Type')) headers.set('Content-Type', 'application/json');
    }
    const response = new Response(status === 204 ? null : body, { status, headers });
    this.responses.push(response);
    return response;
  };
}

/** A gate the test opens to let a held answer through. */
export function heldAnswer(answer: Answer): { answer: () => Promise<Answer>; release: () => void } {
  let release!: () => void;
  const opened = new Promise<void>((resolve) => (release = resolve));
  return { answer: async () => (await opened, answer), release };
}

export class FakePage extends EventTarget implements PageVisibility {
  constructor(public visibilityState: DocumentVisibilityState = 'visible') {
    super();
  }

  show(): void {
    this.visibilityState = 'visible';
    this.dispatchEvent(new Event('visibilitychange'));
  }

  hide(): void {
    this.visibilityState = 'hidden';
    this.dispatchEvent(new Event('visibilitychange'));
  }
}

let issued = 0;

/** A session issued now that expires `expiresInSeconds` from the current (fake) time. */
export function makeSession(expiresInSeconds: number, name = `t${++issued}`): Session {
  return {
    access_token: `eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIke25hbWV9In0.${name}`,
    token_type: 'bearer',
    expires_in: 3600,
    expires_at: Math.floor(Date.now() / 1000) + expiresInSeconds,
    refresh_token: `refresh-${name}`,
    user: { id: '6f0c1f3e-8d55-4c39-9a3b-2f6f0e1b2a11', email: 'ada@example.com' },
  };
}

/** A renewal or sign-in answer of the auth service: a fresh one-hour session. */
export function freshSessionAnswer(name: string): Answer {
  return async () => ({ json: makeSession(3600, name) });
}

export function storeSession(value: Session | string): void {
  localStorage.setItem(storageKey, typeof value === 'string' ? value : JSON.stringify(value));
}

export function storedSession(): Session | null {
  const text = localStorage.getItem(storageKey);
  return text === null ? null : (JSON.parse(text) as Session);
}

// Left real by `useFakeClock`, so waiting on it lets pending promises and stream reads run.
const realImmediate = (globalThis as unknown as { setImmediate(callback: () => void): void }).setImmediate;

/** Lets every pending promise, body read and listener run, without moving the clock. */
export async function settle(): Promise<void> {
  for (let round = 0; round < 20; round += 1) await new Promise<void>((resolve) => realImmediate(resolve));
}

/**
 * Fakes the clock and timers only; body reads keep working on the real event loop. The clock
 * starts on a whole second so that session expiry times (in seconds) fall on tick boundaries.
 */
export function useFakeClock(): void {
  vi.useFakeTimers({
    now: new Date('2026-01-01T00:00:00Z'),
    toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'Date'],
  });
}

/** Moves the fake clock and lets everything that became due run. */
export async function advance(ms: number): Promise<void> {
  await vi.advanceTimersByTimeAsync(ms);
  await settle();
}

/** A client on the fake service, with the storage entry as the test left it. */
export function startClient(service: FakeService, page: PageVisibility = new FakePage()): BackendClient {
  return createBackendClient({ settings, fetch: service.fetch, page });
}

/** Records every auth event as "<event> <token name or none>". */
export function recordEvents(client: BackendClient): string[] {
  const events: string[] = [];
  client.subscribeAuthEvents((event, session) => {
    events.push(`${event} ${session ? tokenName(session) : 'none'}`);
  });
  return events;
}

/** The name a fixture session was made with, read from its access token. */
export function tokenName(session: Session | { access_token: string }): string {
  return session.access_token.split('.')[2]!;
}

export interface Harness {
  /** A fresh fake service for each test; it must see no request it has no route for. */
  service: FakeService;
  /** The console's error output, silenced and recorded. */
  log: MockInstance<typeof console.error>;
}

/** Gives each test of the file an empty store, a fake clock, a fake service and a recorded log. */
export function useHarness(): Harness {
  const harness = {} as Harness;
  beforeEach(() => {
    localStorage.clear();
    useFakeClock();
    harness.log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    harness.service = new FakeService();
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
    expect(harness.service.unexpected).toEqual([]);
  });
  return harness;
}
