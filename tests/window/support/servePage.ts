// Where to click in the real window is measured beforehand in Chromium on the same page,
// served from a back end on the session's home at the window's size.
import type { Page } from 'playwright-core'
import { openMainPage } from '../../e2e/support/page'
import { startBackend, type RunningBackend } from '../../support/backend'
import { launchChromium } from '../../support/browser'
import { viewport } from './desktopSession'

/** Runs `steps` on the main page in serve mode on `home`, then closes the browser and the back end. */
export async function inServedPage<T>(home: string, steps: (served: { page: Page; backend: RunningBackend }) => Promise<T>): Promise<T> {
  const backend = await startBackend({ home })
  const browser = await launchChromium()
  try {
    const { page } = await openMainPage(browser, backend)
    await page.setViewportSize(viewport)
    return await steps({ page, backend })
  } finally {
    await browser.close()
    await backend.stop()
  }
}
