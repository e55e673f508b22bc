import { fileURLToPath } from 'node:url'
import { defineConfig } from 'vitest/config'

// Browser flows: Chromium driven by playwright-core against the real binary in serve mode.
export default defineConfig({
  // The flows build some of their statements with the front end's own builders.
  resolve: { alias: { '@': fileURLToPath(new URL('./frontend', import.meta.url)) } },
  test: {
    include: ['tests/e2e/**/*.e2e.ts'],
    environment: 'node',
    testTimeout: 60_000,
    hookTimeout: 60_000,
    fileParallelism: false,
    // A loaded machine can take seconds over a step that takes milliseconds on a quiet one.
    expect: { poll: { timeout: 15_000 } },
  },
})
