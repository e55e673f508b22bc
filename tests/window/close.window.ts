// Ending the desktop program while a field still holds an edit: the window's close
// button and SIGTERM (the desktop session ending) both let the page write the edit to
// the tree file before the process ends with code 0. Where to click is measured in
// Chromium on the same page at the window's size. Each case stops its window at its end,
// so a failed one leaves none for the next.
import { execFileSync } from 'node:child_process'
import { join } from 'node:path'
import { afterEach, beforeAll, describe, expect, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import { seedTree, source } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { boxOf, centreOf, environmentFor, desktopSession } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { inServedPage } from './support/servePage'
import { chooseFromMenuByTyping, openFromWindowMenu } from './support/windowMenu'

const desktop = desktopSession()
const treeName = 'Familie Bronsma'
const treeFile = join(desktop.home, 'Documents', `${treeName}.verdalin`, 'tree.sqlite')

/** Makes the tree with one source in serve mode and measures the way to that source's fields. */
async function prepare() {
  return inServedPage(desktop.home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(desktop.home, 'Documents'), treeName)
    await seedTree(page, [source('s1', 'Doopboek Dokkum')])
    const recent = await reopenFromRecentList(page, treeName)
    const [windowMenu] = await openFromWindowMenu(page, 'Bronnen')
    const row = page.getByRole('list', { name: 'Bronnen' }).getByText('Doopboek Dokkum')
    const sourceRow = await centreOf(row)
    await row.click()
    const author = await boxOf(page.getByLabel('Auteur', { exact: true }))
    const publisher = await boxOf(page.getByLabel('Uitgever', { exact: true }))
    return { recent, windowMenu, sourceRow, fields: { author, publisher } }
  })
}

const sourceField = (column: 'author' | 'publisher') =>
  execFileSync('sqlite3', [treeFile, `SELECT ${column} FROM sources WHERE id = 's1'`], { encoding: 'utf8' }).trim()

describe('ending the desktop program with an edit still in its field', () => {
  let at: Awaited<ReturnType<typeof prepare>>
  beforeAll(async () => {
    at = await prepare()
  }, 180_000)
  afterEach(() => desktop.stopWindow())

  /** Starts the program from a copy of the prepared home, opens the source and types into one field, leaving it focused. */
  async function typeIntoSource(run: string, field: keyof typeof at.fields, text: string) {
    const main = await desktop.startWindow(environmentFor(desktop.copyOfHome(run)))
    const start = await desktop.settled(main, `${run}-start`)
    x11.clickAt(main, at.recent.x, at.recent.y)
    const opened = await desktop.untilChangedFrom(main, start, `${run}-tree-open`)
    const list = await chooseFromMenuByTyping(desktop, main, at.windowMenu, 'Bronnen', opened, `${run}-sources`)
    x11.clickAt(main, at.sourceRow.x, at.sourceRow.y)
    await desktop.untilChangedFrom(main, list, `${run}-source`)
    const focused = await desktop.clickIntoField(main, at.fields[field], `${run}-focused`)
    x11.typeText(main, text)
    // Settled, the field shows all the typed text: the window has held still for two seconds since.
    await desktop.untilChangedFrom(main, focused, `${run}-typed`, at.fields[field])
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
