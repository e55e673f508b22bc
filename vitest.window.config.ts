import { defineConfig } from 'vitest/config'

// The desktop window on a virtual display (tests/gtk_desktop_window.sh starts one).
export default defineConfig({
  test: {
    include: ['tests/window/**/*.window.ts'],
    environment: 'node',
    testTimeout: 400_000,
    hookTimeout: 90_000,
    fileParallelism: false,
  },
})
