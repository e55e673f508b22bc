// AI for the user in the desktop window: the web view keeps its own local storage, so
// the switch the settings page would set is written into it while the program is down.
import { execFileSync } from 'node:child_process'
import { readdirSync } from 'node:fs'
import { join } from 'node:path'
import { expect } from 'vitest'
import type { desktopSession, Point } from './desktopSession'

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
 * Switches AI on for the user of `home`, after the program has run once there.
 * The web view's storage process may still hold the file a moment after the window closed.
 */
export function switchAiOnForUser(home: string): void {
  const files = storageFiles(join(home, '.local/state'))
  expect(files.length).toBeGreaterThan(0)
  const utf16 = Buffer.from(JSON.stringify({ enabled: true }), 'utf16le').toString('hex')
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
