// One back end in serve mode and one Chromium for the flows of a test file.
import type { Browser } from 'playwright-core'
import { afterAll, beforeAll } from 'vitest'
import { startBackend, type BackendOptions, type RunningBackend } from '../../support/backend'
import { launchChromium } from '../../support/browser'

export interface Session {
  readonly backend: RunningBackend
  readonly browser: Browser
}

/**
 * Starts both before the file's tests and stops them after; read them inside the tests.
 * `backendOptions` is read as the back end starts, after the file's earlier `beforeAll`s.
 */
export function useSession(backendOptions: () => BackendOptions = () => ({})): Session {
  let backend: RunningBackend | undefined
  let browser: Browser | undefined
  beforeAll(async () => {
    backend = await startBackend(backendOptions())
    browser = await launchChromium()
  })
  afterAll(async () => {
    await browser?.close()
    await backend?.stop()
  })
  return {
    get backend() {
      if (!backend) throw new Error('the back end is not running yet')
      return backend
    },
    get browser() {
      if (!browser) throw new Error('Chromium is not running yet')
      return browser
    },
  }
}
