// The web view's local storage of a user who has been through the tour, so the first-run
// tour covers no window test. The web view keeps it in a SQLite file per origin.
import { execFileSync } from 'node:child_process'
import { mkdirSync } from 'node:fs'
import { join } from 'node:path'

const tourState = JSON.stringify({ skippedAt: '2026-01-01T00:00:00.000Z', seenParts: [] })

/** Stores the tour gone through under the program's state folder, unless a tour state is there. */
export function markTourGoneThrough(stateHome: string): void {
  const folder = join(stateHome, 'nl.verdalin.desktop/webview/data/localstorage')
  mkdirSync(folder, { recursive: true })
  const value = Buffer.from(tourState, 'utf16le').toString('hex')
  execFileSync('sqlite3', [
    '-cmd', '.timeout 20000',
    join(folder, 'verdalin_localhost_0.localstorage'),
    'CREATE TABLE IF NOT EXISTS ItemTable (key TEXT UNIQUE ON CONFLICT REPLACE, value BLOB NOT NULL ON CONFLICT FAIL);' +
      `INSERT INTO ItemTable (key, value) SELECT 'verdalin.tour.v1', X'${value}' WHERE NOT EXISTS (SELECT 1 FROM ItemTable WHERE key = 'verdalin.tour.v1');`,
  ])
}
