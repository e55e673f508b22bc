import { describe, expect, it } from 'vitest'
import { chunks, idsPerStatement, placeholders, queryByIds } from './idChunks'

describe('id chunks', () => {
  it.each([
    [0, []],
    [5, [5]],
    [idsPerStatement, [idsPerStatement]],
    [idsPerStatement * 2 + 1, [idsPerStatement, idsPerStatement, 1]],
  ])('cuts %i ids into pieces of %j', (count, sizes) => {
    const ids = Array.from({ length: count }, (_, i) => `p${i}`)
    const pieces = chunks(ids)
    expect(pieces.map((piece) => piece.length)).toEqual(sizes)
    expect(pieces.flat()).toEqual(ids)
  })

  it('binds the leading parameters before each piece and never more than a statement allows', async () => {
    const calls: { sql: string; params: unknown[] }[] = []
    const db = {
      query: async <T>(sql: string, params: unknown[] = []) => {
        calls.push({ sql, params })
        return params.slice(1).map((id) => ({ id })) as T[]
      },
    }
    const ids = Array.from({ length: idsPerStatement + 2 }, (_, i) => `p${i}`)
    const rows = await queryByIds(db, (list) => `SELECT id FROM group_members WHERE group_id = ? AND person_id IN (${list})`, ids, ['g1'])
    expect(rows).toHaveLength(ids.length)
    expect(calls.map((call) => [call.params.length, call.params[0]])).toEqual([
      [idsPerStatement + 1, 'g1'],
      [3, 'g1'],
    ])
    expect(calls[1].sql).toBe('SELECT id FROM group_members WHERE group_id = ? AND person_id IN (?, ?)')
    expect(placeholders(0)).toBe('')
  })
})
