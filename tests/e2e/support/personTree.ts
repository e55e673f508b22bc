// Large trees for the flows and their benchmarks: the benchmarks' person tree written by
// the test itself through the session's back end, then opened from the start screen as
// a person opens a tree; and the person list's page reads as the page sends them.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { serveTransport, setTransport } from '@/shell/platform/channel'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { treeHost } from '@/tree/treeHost'
import { benchPersonTree, benchPersonTreeName, keptPersonTreeName } from '../../../bench/personTrees'
import { keptTree } from '../../../bench/support/keptTrees'
import type { RunningBackend } from '../../support/backend'
import { loopbackFetch } from '../../support/loopbackFetch'
import { queueDialogAnswers } from './page'

/** Writes a tree of `persons` persons (names, vital facts, places, parents), or copies the kept one, and answers its folder. */
export async function personTreeOnDisk(backend: RunningBackend, persons: number): Promise<string> {
  setTransport(serveTransport({ base: backend.base, token: backend.token }, loopbackFetch as typeof fetch))
  const folder = scratchFolder(backend.home)
  await keptTree(folder, keptPersonTreeName(persons), async () => treeHost.close(await benchPersonTree(backend.home, persons, folder)))
  return join(folder, benchPersonTreeName)
}

/** Opens the tree from the start screen and waits for the frame. */
export async function openTreeFromStart(page: Page, backend: RunningBackend, path: string): Promise<void> {
  await queueDialogAnswers(backend, [path])
  await page.getByRole('button', { name: 'Openen…' }).click()
  await page.waitForURL(/#\/tree$/)
}

// A page near the end of the list is read backwards from there: in name order, or in the
// order of a vital date, a birth place, a number of children or a column of the person
// (its persons' ids last, descending).
const READ_BACKWARDS = /(?:COLLATE NOCASE (?:ASC|DESC), k\.person_id|k\.(?:child_count|\w+_key) (?:ASC|DESC), k\.person_id|, p\.id) DESC LIMIT \? OFFSET \?/

/**
 * The offsets of the list pages the page reads from now on, in the order sent; a page read
 * backwards from the end of the list of `listLength` persons by its offset from the start.
 */
export function recordPageReads(page: Page, listLength: number): number[] {
  const offsets: number[] = []
  page.on('request', (request) => {
    if (!request.url().includes('/ipc/query')) return
    const body = request.postDataJSON() as { sql?: string; params?: unknown[] } | null
    if (!body?.sql?.includes('LIMIT ? OFFSET ?') || body.params?.at(-2) !== 100) return
    const offset = Number(body.params.at(-1))
    offsets.push(READ_BACKWARDS.test(body.sql) ? listLength - offset - 100 : offset)
  })
  return offsets
}
