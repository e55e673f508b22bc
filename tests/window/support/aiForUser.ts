// AI switched on for the user the way the settings page would, in the web view's own
// local storage, while the window is closed.
import { execFileSync } from 'node:child_process'
import { readdirSync, statSync } from 'node:fs'
import { join } from 'node:path'
import { expect } from 'vitest'

/** Every local-storage database of the web view under `folder`. */
function storageFiles(folder: string): string[] {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name)
    if (statSync(path).isDirectory()) return storageFiles(path)
    return name.endsWith('.localstorage') ? [path] : []
  })
}

/** The web view's storage process may still hold the file a moment after the window closed. */
export function switchAiOnForUser(home: string): void {
  const files = storageFiles(join(home, '.local/state'))
  expect(files.length).toBeGreaterThan(0)
  const utf16 = Buffer.from(JSON.stringify({ enabled: true }), 'utf16le').toString('hex')
  for (const file of files) execFileSync('sqlite3', ['-cmd', '.timeout 20000', file, `INSERT OR REPLACE INTO ItemTable (key, value) VALUES ('verdalin.ai.v1', X'${utf16}')`])
}
