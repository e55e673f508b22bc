import { fileURLToPath } from 'node:url'
import { defineConfig } from 'vitest/config'

// The desktop window on a virtual display (tests/gtk_desktop_window.sh starts one).
export default defineConfig({
  // The window tests seed their trees with the browser flows' helpers, which use front-end builders.
  resolve: { alias: { '@': fileURLToPath(new URL('./frontend', import.meta.url)) } },
  test: {
    include: ['tests/window/**/*.window.ts'],
    environment: 'node',
    testTimeout: 400_000,
    hookTimeout: 90_000,
    fileParallelism: false,
    // A loaded machine can take seconds over a step that takes milliseconds on a quiet one.
    expect: { poll: { timeout: 15_000 } },
  },
})
