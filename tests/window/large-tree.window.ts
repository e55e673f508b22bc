// A real tree of thousands of persons in the desktop window: the workspace with the
// person list and the card at the first window size and at the screen's, a person with a
// baptism found by the form the list shows, and the card's tabs of a person whose
// pictures carry titles. Where to click is measured in Chromium on the same page at the
// window's size.
import { copyFileSync } from 'node:fs'
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, it } from 'vitest'
import { CORPORA } from '../../frontend/exchange/testing/corpora'
import { queueDialogAnswers } from '../e2e/support/page'
import * as x11 from '../support/x11'
import { centreOf, desktopSession, pause, type Point } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { inServedPage } from './support/servePage'

const session = desktopSession()
const { home, openRecentTree, untilChangedFrom, keepOnFailure } = session
const corpusFile = '5.5.1 sample 3.ged'
const treeName = '5.5.1 sample 3'
const tabs = ['Persoon', 'Bronnen', 'Media', 'Notities', 'Diversen'] as const
const baptised = 'Stowik, Adalbertus'
const pictured = 'Borgula, Michalina'

async function importCorpus(page: Page, backend: Parameters<typeof queueDialogAnswers>[0]): Promise<void> {
  const documents = join(home, 'Documents')
  const file = join(documents, corpusFile)
  copyFileSync(join(CORPORA, 'gedcom55', corpusFile), file)
  await page.getByTestId('start-import').click()
  const wizard = page.getByTestId('import-wizard')
  await queueDialogAnswers(backend, [file])
  await wizard.getByTestId('import-choose').click()
  await wizard.getByTestId('import-step-preview').waitFor({ timeout: 60_000 })
  await wizard.getByTestId('import-next').click()
  await queueDialogAnswers(backend, [documents])
  await wizard.getByTestId('import-choose-location').click()
  await wizard.getByText(documents).waitFor()
  await wizard.getByTestId('import-run').click()
  await wizard.getByTestId('import-step-done').waitFor({ timeout: 120_000 })
  await wizard.getByTestId('import-keep').click()
  await wizard.waitFor({ state: 'detached' })
}

/** Filters the list to one person and makes that person current. */
async function choose(page: Page, shownName: string): Promise<Point> {
  await page.getByTestId('person-filter').fill(shownName)
  const row = page.locator('[data-testid=person-rows] [aria-rowindex="1"][data-person-id]', { hasText: shownName })
  await row.waitFor()
  const point = await centreOf(row)
  await row.click()
  return point
}

/** Imports the corpus in serve mode and measures where the window's controls will be. */
async function prepare() {
  return inServedPage(home, async ({ page, backend }) => {
    await importCorpus(page, backend)
    const recent = await reopenFromRecentList(page, treeName)
    await page.locator('[data-testid=person-rows] [data-person-id]').first().waitFor()
    const filter = await centreOf(page.getByTestId('person-filter'))
    const baptisedRow = await choose(page, baptised)
    const picturedRow = await choose(page, pictured)
    const points: Record<string, Point> = { recent, filter, baptisedRow, picturedRow }
    for (const tab of tabs) points[tab] = await centreOf(page.getByRole('tab', { name: new RegExp(`^${tab}(?![a-z])`) }))
    points.cardTab = await centreOf(page.locator('.dv-tab', { hasText: 'Persoonskaart' }))
    points.history = await centreOf(page.getByRole('radio', { name: 'Geschiedenis' }))
    return points
  })
}

describe.skipIf(!CORPORA)('a large tree in the desktop window', () => {
  it('shows the list and the card without cutting names, and every card tab', async () => {
    keepOnFailure()
    const at = await prepare()
    const { main, opened } = await openRecentTree(at.recent, 'large-workspace-1440')
    let shown = opened
    const filterTo = async (text: string, row: Point, name: string) => {
      x11.clickAt(main, at.filter.x, at.filter.y)
      x11.pressKeys(main, 'ctrl+a')
      x11.typeText(main, text)
      await pause(600)
      x11.clickAt(main, row.x, row.y)
      shown = await untilChangedFrom(main, shown, name)
    }
    await filterTo(baptised, at.baptisedRow, 'large-card-baptism')
    await filterTo(pictured, at.picturedRow, 'large-card-person')
    for (const tab of ['Bronnen', 'Media', 'Notities', 'Diversen'] as const) {
      x11.clickAt(main, at[tab].x, at[tab].y)
      shown = await untilChangedFrom(main, shown, `large-card-${tab.toLowerCase()}`)
    }
    x11.clickAt(main, at.Persoon.x, at.Persoon.y)
    shown = await untilChangedFrom(main, shown, 'large-card-persoon')
    x11.moveWindow(main, 0, 0)
    x11.resizeWindow(main, 1920, 1080)
    shown = await untilChangedFrom(main, shown, 'large-workspace-1920')
    // The standard layouts, by their keys, with the focus on a tab rather than in a field.
    for (const [keys, name] of [
      ['ctrl+alt+2', 'large-layout-onderzoeken-1920'],
      ['ctrl+alt+3', 'large-layout-presenteren-1920'],
    ] as const) {
      x11.clickAt(main, at.cardTab.x, at.cardTab.y)
      x11.pressKeys(main, keys)
      shown = await untilChangedFrom(main, shown, name)
    }
    x11.resizeWindow(main, 1440, 900)
    shown = await untilChangedFrom(main, shown, 'large-layout-presenteren-1440')
    x11.clickAt(main, at.cardTab.x, at.cardTab.y)
    x11.pressKeys(main, 'ctrl+alt+2')
    shown = await untilChangedFrom(main, shown, 'large-layout-onderzoeken-1440')
    x11.clickAt(main, at.history.x, at.history.y)
    await untilChangedFrom(main, shown, 'large-workspace-history-1440')
  })
})
