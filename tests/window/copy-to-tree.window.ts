// The copy-to-my-tree dialog in the real desktop window on a virtual display. The
// trees are prepared in serve mode, and where to click is measured in Chromium on
// the same page at the window's size.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import { citation, person, seedTree, source } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { centreOf, desktopSession, pause, type Point } from './support/desktopSession'
import { inServedPage } from './support/servePage'

const { home, openRecentTree, untilChangedFrom, keepOnFailure } = desktopSession()

async function closeTree(page: Page): Promise<void> {
  await page.getByRole('button', { name: 'Bestand', exact: true }).click()
  await page.getByRole('menuitem', { name: 'Stamboom sluiten' }).click()
}

/** Clicks a control and answers where it was. */
async function clicked(page: Page, locator: ReturnType<Page['locator']>): Promise<Point> {
  const point = await centreOf(locator)
  await locator.click()
  return point
}

/** An own tree and a tree shared with the user; the points that lead to the dialog for one of its persons. */
async function prepare(): Promise<Point[]> {
  return inServedPage(home, async ({ page, backend }) => {
    const documents = join(home, 'Documents')
    await createTreeFromStart(page, backend, documents, 'Mijn boom')
    await closeTree(page)
    await createTreeFromStart(page, backend, documents, 'Gedeeld')
    await seedTree(page, [
      ...person('anna', 'Anna', 'Post'),
      ['UPDATE persons SET living = 0'],
      source('s1', 'Doopboek Leeuwarden'),
      citation('c1', 's1', 'person', 'anna', 0),
      ['INSERT INTO meta (key, value) VALUES (?, ?)', ['hub_tree_id', 'hub-1']],
      ['INSERT INTO meta (key, value) VALUES (?, ?)', ['hub_role', 'editor']],
      ['INSERT INTO meta (key, value) VALUES (?, ?)', ['shared_by', 'Piet de Vries']],
    ])
    await closeTree(page)
    const points: Point[] = []
    points.push(await clicked(page, page.getByRole('button', { name: /Gedeeld\.verdalin/ })))
    await page.locator('.dockview-theme-verdalin').waitFor()
    points.push(await clicked(page, page.getByRole('button', { name: 'Venster', exact: true })))
    points.push(await clicked(page, page.getByRole('menuitem', { name: 'Bronnen', exact: true })))
    const panel = page.locator('[data-panel="sources"]')
    points.push(await clicked(page, panel.getByText('Doopboek Leeuwarden').first()))
    points.push(await clicked(page, panel.getByRole('button', { name: /Anna/ })))
    points.push(await clicked(page, page.getByRole('button', { name: 'Persoon', exact: true })))
    points.push(await clicked(page, page.getByRole('menuitem', { name: 'Kopiëren naar mijn stamboom…' })))
    await page.getByTestId('copy-to-tree-dialog').waitFor()
    return points
  })
}

describe('copy to my tree in the desktop window', () => {
  it('opens the dialog from the Person menu for a person of a shared tree', async () => {
    keepOnFailure()
    const [recent, ...rest] = await prepare()
    const { main, opened } = await openRecentTree(recent!, 'shared-tree-open')
    for (const point of rest) {
      x11.clickAt(main, point.x, point.y)
      await pause(700)
    }
    const dialog = await untilChangedFrom(main, opened, 'copy-to-tree-dialog')
    expect(x11.difference(dialog, opened)).toBeGreaterThan(0.01)
  })
})
