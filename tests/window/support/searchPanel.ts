// The search panel's query mode, measured in the served page.
import type { Locator, Page } from 'playwright-core'
import { centreOf, type Point } from './desktopSession'

/** Opens the search panel with Ctrl+F and switches it to the query, giving the panel and where its tab stood. */
export async function openQueryMode(page: Page): Promise<{ panel: Locator; mode: Point }> {
  await page.keyboard.press('Control+f')
  const panel = page.locator('[data-panel=search]')
  const modeTab = panel.getByRole('tab', { name: 'Zoekopdracht' })
  const mode = await centreOf(modeTab)
  await modeTab.click()
  return { panel, mode }
}
