// The main page on a map tree, set for the SVG map, with the view menu open: the next click
// on its map item opens the map panel.
import type { BrowserContext, Page } from 'playwright-core'
import { openMainPage } from '../../tests/e2e/support/page'
import { openTreeFromStart } from '../../tests/e2e/support/personTree'
import type { Session } from '../../tests/e2e/support/session'

export async function openViewMenuOnMapTree(session: Session, path: string): Promise<{ context: BrowserContext; page: Page }> {
  const { context, page } = await openMainPage(session.browser, session.backend)
  await openTreeFromStart(page, session.backend, path)
  await page.locator('.dockview-theme-verdalin').waitFor()
  // The SVG map's speed is measured, also where WebGL draws.
  await page.evaluate(() => localStorage.setItem('verdalin.webgl', 'off'))
  await page.evaluate(() => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('selection').select(null))
  await page.getByRole('button', { name: 'Beeld', exact: true }).click()
  return { context, page }
}
