/** The two settings of the backend connection. */
export interface BackendSettings {
  /** Absolute http(s) address of the service, host name only. */
  serviceUrl: string;
  /** The project's public anonymous key. */
  anonKey: string;
}

/** Values derived once from the settings. */
export interface Connection {
  anonKey: string;
  /** The service address, ending in "/". */
  base: string;
  projectRef: string;
  storageKey: string;
  lockName: string;
}

export const clientInfo = 'tolvane-pro/1.0.0';

/** The settings the page build baked in; empty strings when the build had none. */
export function buildTimeSettings(): BackendSettings {
  return { serviceUrl: __TOLVANE_SETTINGS__.serviceUrl, anonKey: __TOLVANE_SETTINGS__.anonKey };
}

/** Base address of the QR-code image service, as the page build supplied it (may be empty). */
export function qrServiceBaseUrl(): string {
  return __TOLVANE_SETTINGS__.qrServiceBaseUrl;
}

/** Checks the settings and derives the connection values; throws with a readable reason. */
export function deriveConnection(settings: BackendSettings): Connection {
  const serviceUrl = settings.serviceUrl.trim();
  if (serviceUrl === '') {
    throw new Error('The backend service address is not set (build setting SERVICE_URL).');
  }
  if (!/^https?:\/\//i.test(serviceUrl)) {
    throw new Error(`The backend service address must begin with http:// or https://: "${serviceUrl}".`);
  }
  let host: string;
  try {
    host = new URL(serviceUrl).hostname;
  } catch {
    throw new Error(`The backend service address is not a valid address: "${serviceUrl}".`);
  }
  if (settings.anonKey.trim() === '') {
    throw new Error('The backend anonymous key is not set (build setting ANON_KEY).');
  }
  const projectRef = host.split('.')[0] ?? '';
  const storageKey = `sb-${projectRef}-auth-token`;
  return {
    anonKey: settings.anonKey,
    base: serviceUrl.endsWith('/') ? serviceUrl : `${serviceUrl}/`,
    projectRef,
    storageKey,
    lockName: `lock:${storageKey}`,
  };
}
