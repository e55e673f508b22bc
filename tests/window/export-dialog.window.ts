// The GEDCOM export dialog in the real desktop window on a virtual display: from the File
// menu through the system's save chooser to the written file and the report of the run.
// The window writes the file through its own bridge, so the file is held against the one
// serve mode writes of the same tree. Where to click is measured in Chromium on the same
// page at the window's size.
import { existsSync, mkdirSync, readFileSync } from 'node:fs'
import { join, relative } from 'node:path'
import type { Locator, Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import { queueDialogAnswers } from '../e2e/support/page'
import { person, seedTree } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { centreOf, desktopSession, pause, type Point } from './support/desktopSession'
import { answerChooser } from './support/fileChooser'
import { inServedPage } from './support/servePage'
import { chooseFromMenuByTyping } from './support/windowMenu'

const session = desktopSession()
const documents = join(session.home, 'Documents')
// The same file name in both folders, so the header's FILE line is the same in both files.
const servedFile = join(documents, 'served', 'familie.ged')
const windowFile = join(documents, 'window', 'familie.ged')

async function openFileMenu(page: Page): Promise<Point> {
  const menu = page.getByRole('button', { name: 'Bestand', exact: true })
  const point = await centreOf(menu)
  await menu.click()
  return point
}

/** Where a report is once it has slid in from below the window. */
async function restingCentreOf(report: Locator): Promise<Point> {
  let earlier: Point | undefined
  for (;;) {
    await pause(100)
    const latest = await centreOf(report)
    if (earlier && latest.x === earlier.x && latest.y === earlier.y) return latest
    earlier = latest
  }
}

/**
 * A tree of three persons, one with a name beyond ASCII, exported once in serve mode;
 * the points on the way to the dialog and the run, and where the run's report shows.
 */
async function prepare(): Promise<Record<'recent' | 'fileMenu' | 'run' | 'report', Point>> {
  return inServedPage(session.home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, documents, 'Familie Post')
    await seedTree(page, [...person('anna', 'Anna', 'Post'), ...person('jan', 'Jan', 'Post'), ...person('geertje', 'Geertje', 'Fûkema')])
    await openFileMenu(page)
    await page.getByRole('menuitem', { name: 'Stamboom sluiten' }).click()
    const recent = page.getByRole('button', { name: /Familie Post\.verdalin/ })
    const recentPoint = await centreOf(recent)
    await recent.click()
    await page.locator('.dockview-theme-verdalin').waitFor()
    const fileMenu = await openFileMenu(page)
    await page.getByRole('menuitem', { name: 'GEDCOM exporteren…' }).click()
    const run = page.getByTestId('export-run')
    const runPoint = await centreOf(run)
    await queueDialogAnswers(backend, [servedFile])
    await run.click()
    const report = page.locator('[data-sonner-toast]', { hasText: '3 personen geëxporteerd' })
    return { recent: recentPoint, fileMenu, run: runPoint, report: await restingCentreOf(report) }
  })
}

/** The file's text after its UTF-8 mark, without the header's moment of writing. */
function writtenText(bytes: Buffer): string {
  return bytes
    .subarray(3)
    .toString('utf8')
    .replace(/^1 DATE .*\r?\n2 TIME .*\r?\n/m, '')
}

describe('the GEDCOM export dialog in the desktop window', () => {
  it('opens from the File menu and writes the chosen file through the system save chooser', async () => {
    session.keepOnFailure()
    mkdirSync(join(documents, 'served'), { recursive: true })
    mkdirSync(join(documents, 'window'), { recursive: true })
    const at = await prepare()
    const { main, opened } = await session.openRecentTree(at.recent)

    // Chosen by typing its name: the menu's rows stand a little apart in Chromium and
    // WebKitGTK, too far for a measured click this far down. Only its first word: a space
    // typed into the menu chooses the row it is on.
    const dialog = await chooseFromMenuByTyping(session, main, at.fileMenu, 'GEDCOM', opened, 'export-dialog')

    x11.clickAt(main, at.run.x, at.run.y)
    await expect.poll(() => x11.windowsTitled('GEDCOM exporteren').length).toBe(1)
    await session.settled(x11.windowsTitled('GEDCOM exporteren')[0]!, 'save-chooser')
    // A name without a folder: the chooser starts in the documents folder, not in the
    // folder the program was started from.
    await answerChooser('GEDCOM exporteren', relative(documents, windowFile))
    // The file is written whole under its name, or not at all.
    await expect.poll(() => existsSync(windowFile), { timeout: 30_000 }).toBe(true)
    const bytes = readFileSync(windowFile)
    expect([...bytes.subarray(0, 3)]).toEqual([0xef, 0xbb, 0xbf])
    const text = writtenText(bytes)
    expect(text.startsWith('0 HEAD')).toBe(true)
    for (const name of ['Anna /Post/', 'Jan /Post/', 'Geertje /Fûkema/']) expect(text).toContain(`1 NAME ${name}`)
    expect(text).toBe(writtenText(readFileSync(servedFile)))

    // The report leaves after a few seconds unless the pointer rests on it; it shows a
    // moment after the file is written, and only a move of the pointer over it holds it.
    for (let step = 0; step < 8; step++) {
      x11.hoverAt(main, at.report.x + (step % 2), at.report.y)
      await pause(200)
    }
    const report = await session.untilChangedFrom(main, dialog, 'export-report')
    // The report over the tree as it was before the dialog opened.
    expect(x11.difference(report, opened)).toBeGreaterThan(0.01)
  })
})
