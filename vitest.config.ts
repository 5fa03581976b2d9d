import { defineConfig } from 'vitest/config';

export default defineConfig({
  define: {
    __TOLVANE_SETTINGS__: JSON.stringify({ serviceUrl: '', anonKey: '', qrServiceBaseUrl: '' }),
  },
  test: {
    include: ['backend/**/*.test.ts', 'resources/**/*.test.ts', 'screens/**/*.test.{ts,tsx}', 'presentation/**/*.test.{ts,tsx}'],
    environment: 'jsdom',
  },
});
