import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { defineConfig, type Plugin } from 'vite';
import { applicationModule, libraryModule, staticFiles, styleSheet } from './page.config';

// Build-time settings of the backend connection; empty when unset.
const settings = {
  serviceUrl: process.env.SERVICE_URL ?? '',
  anonKey: process.env.ANON_KEY ?? '',
  qrServiceBaseUrl: process.env.QR_SERVICE_URL ?? '',
};

// The shell sends plain-http requests for "*.localhost" names to its own origin server,
// so a backend must be named by address there.
for (const [name, value] of Object.entries(settings)) {
  if (value && /^http:\/\/localhost(?=[:/]|$)/i.test(value)) {
    throw new Error(`${name} must name the loopback address (127.0.0.1), not localhost: ${value}`);
  }
}

/** Copies the hand-written entry document, entry module and images under their store keys. */
function staticResources(): Plugin {
  return {
    name: 'tolvane-static-resources',
    generateBundle() {
      for (const [fileName, source] of Object.entries(staticFiles)) {
        this.emitFile({ type: 'asset', fileName, source: readFileSync(resolve('resources', source)) });
      }
    },
  };
}

export default defineConfig({
  publicDir: false,
  define: {
    __TOLVANE_SETTINGS__: JSON.stringify(settings),
  },
  plugins: [staticResources()],
  build: {
    outDir: process.env.PAGE_OUT_DIR ?? 'build/page',
    emptyOutDir: true,
    modulePreload: false,
    cssCodeSplit: false,
    assetsInlineLimit: 0,
    reportCompressedSize: false,
    rollupOptions: {
      input: resolve('screens/main.tsx'),
      preserveEntrySignatures: false,
      output: {
        format: 'es',
        entryFileNames: applicationModule,
        chunkFileNames: libraryModule,
        assetFileNames: (asset) => {
          if (asset.names.some((n) => n.endsWith('.css'))) return styleSheet;
          throw new Error(`unexpected asset in the page build: ${asset.names.join(', ')}`);
        },
        manualChunks: (id) => (id.includes('/node_modules/') ? 'vendor' : undefined),
      },
    },
  },
});
