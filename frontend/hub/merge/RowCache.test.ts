import { describe, expect, it } from 'vitest'
import type { Row, SqlValue } from '@/tree/sql'
import { RowCache } from './RowCache'

// A tree of two names that counts its reads.
function storedTree() {
  const stored: Record<string, Row> = { n1: { id: 'n1', given: 'Jan' }, n2: { id: 'n2', given: 'Piet' } }
  const reads: SqlValue[][] = []
  const db = {
    query: async <T extends Row>(_sql: string, params: SqlValue[] = []) => {
      reads.push(params)
      return params.map((id) => stored[String(id)]).filter(Boolean) as T[]
    },
  }
  return { db, reads }
}

describe('the row cache of a merge', () => {
  it('reads each row once, also one that does not exist', async () => {
    const { db, reads } = storedTree()
    const cache = new RowCache(db)
    expect(await cache.get('names', 'n1')).toEqual({ id: 'n1', given: 'Jan' })
    expect(await cache.get('names', 'n1')).toEqual({ id: 'n1', given: 'Jan' })
    expect(await cache.get('names', 'n9')).toBeNull()
    expect(await cache.get('names', 'n9')).toBeNull()
    expect(reads).toEqual([['n1'], ['n9']])
  })

  it('reads many rows in one query ahead, and then none of them again', async () => {
    const { db, reads } = storedTree()
    const cache = new RowCache(db)
    await cache.get('names', 'n1')
    await cache.preload('names', ['n1', 'n2', 'n9', 'n2'])
    expect(reads).toEqual([['n1'], ['n2', 'n9']])
    expect(await cache.get('names', 'n2')).toEqual({ id: 'n2', given: 'Piet' })
    expect(await cache.get('names', 'n9')).toBeNull()
    expect(reads).toHaveLength(2)
    await cache.preload('group_members', ['g1'])
    expect(reads).toHaveLength(2)
  })

  it('gives null for a row id that is no key of the table, without reading', async () => {
    const { db, reads } = storedTree()
    const cache = new RowCache(db)
    expect(await cache.get('group_members', 'g1')).toBeNull()
    expect(reads).toEqual([])
  })

  it('puts back on rollback what changed since begin, and keeps what changed before', async () => {
    const { db } = storedTree()
    const cache = new RowCache(db)
    await cache.set('names', 'n1', { id: 'n1', given: 'Johan' })
    cache.begin()
    await cache.set('names', 'n1', { id: 'n1', given: 'Johannes' })
    await cache.set('names', 'n1', null)
    await cache.set('names', 'n2', null)
    await cache.set('names', 'n3', { id: 'n3', given: 'Klaas' })
    cache.rollback()
    expect(await cache.get('names', 'n1')).toEqual({ id: 'n1', given: 'Johan' })
    expect(await cache.get('names', 'n2')).toEqual({ id: 'n2', given: 'Piet' })
    expect(cache.known('names')).toEqual([
      { id: 'n1', given: 'Johan' },
      { id: 'n2', given: 'Piet' },
    ])
  })

  it('remembers each touched row as last written, or as it was before its delete, also through a rollback', async () => {
    const { db } = storedTree()
    const cache = new RowCache(db)
    await cache.set('names', 'n1', { id: 'n1', given: 'Johan' })
    cache.begin()
    await cache.set('names', 'n2', null)
    cache.rollback()
    expect(cache.touched()).toEqual([
      { table: 'names', row: { id: 'n1', given: 'Johan' } },
      { table: 'names', row: { id: 'n2', given: 'Piet' } },
    ])
  })

  it('keeps what changed under a committed journal', async () => {
    const { db } = storedTree()
    const cache = new RowCache(db)
    cache.begin()
    await cache.set('names', 'n2', null)
    cache.commit()
    cache.rollback()
    expect(await cache.get('names', 'n2')).toBeNull()
  })
})
