import { afterEach, describe, expect, it, vi } from 'vitest';
import { createBackendClient } from './backendClient';
import { deriveConnection } from './settings';
import { anonKey, FakePage, FakeService } from './testing/fakeService';

afterEach(() => {
  vi.restoreAllMocks();
});

describe('deriveConnection', () => {
  it.each([
    ['https://abcdefghij.supabase.co', 'https://abcdefghij.supabase.co/', 'abcdefghij'],
    ['  https://abcdefghij.supabase.co/ ', 'https://abcdefghij.supabase.co/', 'abcdefghij'],
    ['HTTP://127.0.0.1:54321', 'HTTP://127.0.0.1:54321/', '127'],
    ['http://localhost:8000', 'http://localhost:8000/', 'localhost'],
  ])('derives base, project reference, storage key and lock name from %j', (serviceUrl, base, ref) => {
    expect(deriveConnection({ serviceUrl, anonKey })).toEqual({
      anonKey,
      base,
      projectRef: ref,
      storageKey: `sb-${ref}-auth-token`,
      lockName: `lock:sb-${ref}-auth-token`,
    });
  });

  it.each([
    ['', anonKey, /address is not set/],
    ['   ', anonKey, /address is not set/],
    ['ftp://abcdefghij.supabase.co', anonKey, /must begin with http/],
    ['abcdefghij.supabase.co', anonKey, /must begin with http/],
    ['https://', anonKey, /not a valid address/],
    ['https://abcdefghij.supabase.co', '', /anonymous key is not set/],
  ])('refuses service address %j with key %j', (serviceUrl, key, reason) => {
    expect(() => deriveConnection({ serviceUrl, anonKey: key })).toThrow(reason);
  });
});

describe('createBackendClient', () => {
  it('fails with a logged reason when the settings are empty', () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const settings = { serviceUrl: '', anonKey: '' };
    expect(() => createBackendClient({ settings, fetch: new FakeService().fetch, page: new FakePage() })).toThrow(
      /address is not set/,
    );
    expect(log).toHaveBeenCalledWith('Backend client error:', expect.objectContaining({ message: expect.stringMatching(/not set/) }));
  });

  it('never puts the key into the failure text', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(() => createBackendClient({ settings: { serviceUrl: 'mailto:x', anonKey } })).toThrow(
      expect.objectContaining({ message: expect.not.stringContaining(anonKey) }),
    );
  });
});
