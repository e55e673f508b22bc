import { defineConfig } from 'vitest/config'

// Browser flows: Chromium driven by playwright-core against the real binary in serve mode.
export default defineConfig({
  test: {
    include: ['tests/e2e/**/*.e2e.ts'],
    environment: 'node',
    testTimeout: 60_000,
    hookTimeout: 60_000,
    fileParallelism: false,
  },
})
