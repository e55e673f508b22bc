// Ending the desktop program while a field still holds an edit: the window's close
// button and SIGTERM (the desktop session ending) both let the page write the edit to
// the tree file before the process ends with code 0. Where to click is measured in
// Chromium on the same page at the window's size.
import { execFileSync } from 'node:child_process'
import { join } from 'node:path'
import { beforeAll, describe, expect, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import { seedTree, source } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { centreOf, environmentFor, pause, desktopSession } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { inServedPage } from './support/servePage'

const desktop = desktopSession()
const treeName = 'Familie Bronsma'
const treeFile = join(desktop.home, 'Documents', `${treeName}.verdalin`, 'tree.sqlite')

/** Makes the tree with one source in serve mode and measures the way to that source's fields. */
async function prepare() {
  return inServedPage(desktop.home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(desktop.home, 'Documents'), treeName)
    await seedTree(page, [source('s1', 'Doopboek Dokkum')])
    const recent = await reopenFromRecentList(page, treeName)
    const windowMenuButton = page.getByRole('button', { name: 'Venster', exact: true })
    const windowMenu = await centreOf(windowMenuButton)
    await windowMenuButton.click()
    const sourcesItem = page.getByRole('menuitem', { name: 'Bronnen', exact: true })
    const sources = await centreOf(sourcesItem)
    await sourcesItem.click()
    const row = page.getByRole('list', { name: 'Bronnen' }).getByText('Doopboek Dokkum')
    const sourceRow = await centreOf(row)
    await row.click()
    const author = await centreOf(page.getByLabel('Auteur', { exact: true }))
    const publisher = await centreOf(page.getByLabel('Uitgever', { exact: true }))
    return { recent, windowMenu, sources, sourceRow, fields: { author, publisher } }
  })
}

const sourceField = (column: 'author' | 'publisher') =>
  execFileSync('sqlite3', [treeFile, `SELECT ${column} FROM sources WHERE id = 's1'`], { encoding: 'utf8' }).trim()

describe('ending the desktop program with an edit still in its field', () => {
  let at: Awaited<ReturnType<typeof prepare>>
  beforeAll(async () => {
    at = await prepare()
  }, 180_000)

  /** Starts the program from a copy of the prepared home, opens the source and types into one field, leaving it focused. */
  async function typeIntoSource(run: string, field: keyof typeof at.fields, text: string) {
    const main = await desktop.startWindow(environmentFor(desktop.copyOfHome(run)))
    const start = await desktop.settled(main, `${run}-start`)
    x11.clickAt(main, at.recent.x, at.recent.y)
    const opened = await desktop.untilChangedFrom(main, start, `${run}-tree-open`)
    x11.clickAt(main, at.windowMenu.x, at.windowMenu.y)
    await pause(500)
    x11.clickAt(main, at.sources.x, at.sources.y)
    const list = await desktop.untilChangedFrom(main, opened, `${run}-sources`)
    x11.clickAt(main, at.sourceRow.x, at.sourceRow.y)
    await desktop.untilChangedFrom(main, list, `${run}-source`)
    x11.clickAt(main, at.fields[field].x, at.fields[field].y)
    // The focus ring shows first: the typed text is what changes beyond it.
    await pause(1500)
    const focused = desktop.shoot(main, `${run}-focused`)
    x11.typeText(main, text)
    // The caret blinks, so the window never holds still: wait for the text to show instead.
    await expect
      .poll(() => x11.difference(focused, desktop.shoot(main, `${run}-typed`)), { timeout: 30_000, interval: 500 })
      .toBeGreaterThan(0.01)
    await pause(1000)
    // Nothing has reached the tree file yet: the field commits when it is left.
    expect(sourceField(field)).toBe('')
    return main
  }

  it("keeps the edit when the window's close button is pressed", async () => {
    desktop.keepOnFailure()
    const main = await typeIntoSource('close-button', 'author', 'Hendrik Visser')
    x11.requestClose(main)
    expect(await desktop.exited(90_000)).toBe(0)
    expect(sourceField('author')).toBe('Hendrik Visser')
  })

  it('keeps the edit when the session ends the program with SIGTERM', async () => {
    desktop.keepOnFailure()
    await typeIntoSource('sigterm', 'publisher', 'Fryske Akademy')
    desktop.signal('SIGTERM')
    expect(await desktop.exited(90_000)).toBe(0)
    expect(sourceField('publisher')).toBe('Fryske Akademy')
  })
})
