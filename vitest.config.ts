import { fileURLToPath, URL } from 'node:url'
import { defineConfig } from 'vitest/config'
import vue from '@vitejs/plugin-vue'

// The PDF font as the build finds it (Debian's fonts-dejavu-core).
const alias = { '@': fileURLToPath(new URL('./frontend', import.meta.url)), '@dejavu': '/usr/share/fonts/truetype/dejavu' }

// Two projects: pure logic, and tests that run the front end's SQL and commands
// against the real back end (files named *.backend.test.ts).
export default defineConfig({
  plugins: [vue()],
  resolve: { alias },
  test: {
    projects: [
      {
        plugins: [vue()],
        resolve: { alias },
        test: {
          name: 'unit',
          include: ['frontend/**/*.test.ts', 'scripts/**/*.test.ts'],
          exclude: ['frontend/**/*.backend.test.ts'],
          environment: 'node',
        },
      },
      {
        plugins: [vue()],
        resolve: { alias },
        test: {
          name: 'backend',
          include: ['frontend/**/*.backend.test.ts'],
          environment: 'node',
          globalSetup: ['tests/support/backend-global-setup.ts'],
          setupFiles: ['tests/support/backend-setup.ts'],
          testTimeout: 30_000,
          // A loaded machine can take seconds over a step that takes milliseconds on a quiet one.
          expect: { poll: { timeout: 10_000 } },
        },
      },
    ],
  },
})
