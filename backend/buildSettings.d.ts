/** Build-time settings injected by the page build (empty strings when unset). */
declare const __TOLVANE_SETTINGS__: {
  serviceUrl: string;
  anonKey: string;
  qrServiceBaseUrl: string;
};
