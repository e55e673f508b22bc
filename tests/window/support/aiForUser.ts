// AI for the user in the desktop window: the web view keeps its own local storage, so
// the switch the settings page would set is written into it while the program is down.
import { execFileSync } from 'node:child_process'
import { readdirSync } from 'node:fs'
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { expect } from 'vitest'
import { switchAiOn } from '../../e2e/support/aiProvider'
import { createTreeFromStart } from '../../e2e/support/newTree'
import { seedTree, type Statement } from '../../e2e/support/treeData'
import type { RunningBackend } from '../../support/backend'
import type { desktopSession, Point } from './desktopSession'
import { reopenFromRecentList } from './recentTree'

/** Every local-storage database of the web view under `folder`. */
// Read from the folder entries themselves: the web view's journal files come and go.
function storageFiles(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name)
    if (entry.isDirectory()) return storageFiles(path)
    return entry.name.endsWith('.localstorage') ? [path] : []
  })
}

/**
 * Switches AI on for the user of `home` with the other AI preferences given, after the
 * program has run once there.
 * The web view's storage process may still hold the file a moment after the window closed.
 */
export function switchAiOnForUser(home: string, prefs: Record<string, unknown> = {}): void {
  const files = storageFiles(join(home, '.local/state'))
  expect(files.length).toBeGreaterThan(0)
  const utf16 = Buffer.from(JSON.stringify({ enabled: true, ...prefs }), 'utf16le').toString('hex')
  for (const file of files) execFileSync('sqlite3', ['-cmd', '.timeout 20000', file, `INSERT OR REPLACE INTO ItemTable (key, value) VALUES ('verdalin.ai.v1', X'${utf16}')`])
}

type DesktopSession = ReturnType<typeof desktopSession>

/** Runs the program once so that the web view has its storage, switches AI on there and opens the tree from the recent list. */
export async function openRecentTreeWithAi(session: DesktopSession, recent: Point): Promise<{ main: string; opened: string }> {
  const first = await session.startWindow()
  await session.settled(first, 'first-start')
  await session.stopWindow()
  switchAiOnForUser(session.home)
  return session.openRecentTree(recent)
}

/** In serve mode: the tree "Familie Visser" made with the rows and AI on for it; gives where it stands in the recent list. */
export async function aiTreeInServedPage(page: Page, backend: RunningBackend, home: string, rows: Statement[]): Promise<Point> {
  await createTreeFromStart(page, backend, join(home, 'Documents'), 'Familie Visser')
  await page.locator('.dockview-theme-verdalin').waitFor()
  await seedTree(page, rows)
  await switchAiOn(page)
  return reopenFromRecentList(page, 'Familie Visser')
}
