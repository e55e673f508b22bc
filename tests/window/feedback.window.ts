// The feedback dialog in the real desktop window: the window's own screenshot, taken by
// the page before the dialog opens, is annotated with an arrow and a blur over the names.
// Nothing is sent. Where to drag is measured in Chromium on the same page at the window's size.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import { person, seedTree } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { centreOf, desktopSession, type Point } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { inServedPage } from './support/servePage'

const { home, openRecentTree, settled, untilChangedFrom, keepOnFailure } = desktopSession()

/** Where on the annotation surface a share of the picture's width and height lies. */
async function surfacePoint(page: Page, across: number, down: number): Promise<Point> {
  return page.locator('[data-annotation-surface]').evaluate(
    (canvas: HTMLCanvasElement, [a, d]) => {
      const box = canvas.getBoundingClientRect()
      const scale = Math.min(canvas.clientWidth / canvas.width, canvas.clientHeight / canvas.height)
      const left = box.left + canvas.clientLeft + (canvas.clientWidth - canvas.width * scale) / 2
      const top = box.top + canvas.clientTop + (canvas.clientHeight - canvas.height * scale) / 2
      return { x: left + canvas.width * scale * a, y: top + canvas.height * scale * d }
    },
    [across, down] as const,
  )
}

async function prepare() {
  return inServedPage(home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(home, 'Documents'), 'Familie de Boer')
    await seedTree(page, [...person('p1', 'Sjoerd', 'de Boer'), ...person('p2', 'Antje', 'Visser'), ...person('p3', 'Klaas', 'de Boer')])
    const recent = await reopenFromRecentList(page, 'Familie de Boer')
    await page.keyboard.press('Control+Shift+F')
    const dialog = page.getByTestId('feedback-dialog')
    await dialog.locator('[data-annotation-surface]').waitFor()
    return {
      recent,
      arrowFrom: await surfacePoint(page, 0.55, 0.55),
      arrowTo: await surfacePoint(page, 0.35, 0.3),
      blurTool: await centreOf(dialog.getByRole('button', { name: 'Vervagen' })),
      blurFrom: await surfacePoint(page, 0.0, 0.12),
      blurTo: await surfacePoint(page, 0.3, 0.6),
    }
  })
}

describe('the feedback dialog in the desktop window', () => {
  it('shows the window as it was, with an arrow and a blur drawn on it', async () => {
    keepOnFailure()
    const at = await prepare()
    const { main, opened } = await openRecentTree(at.recent)
    x11.pressKeys(main, 'ctrl+shift+f')
    const shown = await untilChangedFrom(main, opened, 'feedback-dialog')
    x11.dragAt(main, at.arrowFrom, at.arrowTo)
    x11.clickAt(main, at.blurTool.x, at.blurTool.y)
    x11.dragAt(main, at.blurFrom, at.blurTo)
    await untilChangedFrom(main, shown, 'feedback-annotated')
    await settled(main, 'feedback-annotated')
  })
})
