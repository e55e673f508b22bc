// The person card's load: a read of a tree closed before it came back is dropped; any
// other failure still reaches the page's handling of uncaught failures.
import { effectScope, ref } from 'vue'
import { describe, expect, it, vi } from 'vitest'
import { CommandError } from '@/shell/platform/channel'
import type { TreeDb } from '@/tree/TreeDb'
import { usePersonDetail } from './usePersonDetail'

const db = { closing: false } as TreeDb
let answer: () => Promise<unknown> = async () => null
vi.mock('@/records/persons/queries', () => ({ getPersonDetail: () => answer() }))
vi.mock('@/tree/stores/tree', () => ({ useTreeStore: () => ({ tree: { db }, events: { on: () => {}, off: () => {} } }) }))

function loadOf() {
  return effectScope().run(() => usePersonDetail(ref('p1')))!
}

describe('usePersonDetail', () => {
  it('drops a read whose tree was closed before it came back, and rejects with any other failure', async () => {
    const load = loadOf()
    await load.reload()
    answer = async () => {
      db.closing = true
      throw new CommandError('query', 'unknown tree t1')
    }
    await expect(load.reload()).resolves.toBeUndefined()
    db.closing = false
    answer = async () => {
      throw new CommandError('query', 'disk I/O error')
    }
    await expect(load.reload()).rejects.toThrow('disk I/O error')
  })
})
