import { availableParallelism } from 'node:os'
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
    // One file per two cores, and at least two: a flow mostly waits on the back end and
    // Chromium, so two of them share two cores well. Each file has its own back end, home
    // folder and browser.
    maxWorkers: Math.max(2, Math.floor(availableParallelism() / 2)),
    // A loaded machine can take seconds over a step that takes milliseconds on a quiet one.
    expect: { poll: { timeout: 15_000 } },
  },
})
