// The import wizard in the real desktop window on a virtual display: from the start
// screen through the system's file chooser to the preview and the options. Where to
// click is measured in Chromium on the same page at the window's size.
import { copyFileSync, mkdirSync } from 'node:fs'
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, it } from 'vitest'
import { CORPORA } from '../../frontend/exchange/testing/corpora'
import { queueDialogAnswers } from '../e2e/support/page'
import * as x11 from '../support/x11'
import { desktopSession, type Point } from './support/desktopSession'
import { answerChooser } from './support/fileChooser'
import { inServedPage } from './support/servePage'

const session = desktopSession()
const documents = join(session.home, 'Documents')
const gedcomFile = join(documents, 'willis.ged')

async function centreOf(page: Page, testId: string): Promise<Point> {
  const box = await page.getByTestId(testId).boundingBox()
  if (!box) throw new Error(`nothing to click: ${testId}`)
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 }
}

/** Walks the wizard once in serve mode, measuring where each control sits. */
async function prepare() {
  return inServedPage(session.home, async ({ page, backend }) => {
    const points: Record<string, Point> = { start: await centreOf(page, 'start-import') }
    await page.getByTestId('start-import').click()
    points.choose = await centreOf(page, 'import-choose')
    await queueDialogAnswers(backend, [gedcomFile])
    await page.getByTestId('import-choose').click()
    await page.getByTestId('import-step-preview').waitFor()
    points.next = await centreOf(page, 'import-next')
    await page.getByTestId('import-next').click()
    points.run = await centreOf(page, 'import-run')
    return points
  })
}

describe.skipIf(!CORPORA)('the import wizard in the desktop window', () => {
  it('leads from the start screen through the system file chooser to the preview and the options', async () => {
    session.keepOnFailure()
    mkdirSync(documents, { recursive: true })
    copyFileSync(join(CORPORA, 'gedcom55', 'willis.ged'), gedcomFile)
    const at = await prepare()
    const main = await session.startWindow()
    const start = await session.settled(main, 'start-screen')

    x11.clickAt(main, at.start.x, at.start.y)
    const fileStep = await session.untilChangedFrom(main, start, 'import-file')
    x11.clickAt(main, at.choose.x, at.choose.y)
    await answerChooser('Bestand kiezen…', gedcomFile)
    const preview = await session.untilChangedFrom(main, fileStep, 'import-preview')
    x11.clickAt(main, at.next.x, at.next.y)
    const options = await session.untilChangedFrom(main, preview, 'import-options')
    // Without a folder the run button marks what is missing and writes nothing.
    x11.clickAt(main, at.run.x, at.run.y)
    await session.untilChangedFrom(main, options, 'import-options-missing')
  })
})
