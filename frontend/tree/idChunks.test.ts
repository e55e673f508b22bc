import { describe, expect, it } from 'vitest'
import { chunked, idChunkSize, placeholderList, queryByIds } from './idChunks'

describe('reading by ids in parts', () => {
  it('cuts a list into parts of at most the size, keeping order', () => {
    expect(chunked([1, 2, 3, 4, 5], 2)).toEqual([[1, 2], [3, 4], [5]])
    expect(chunked([], 2)).toEqual([])
    expect(placeholderList(3)).toBe('?, ?, ?')
  })

  it('binds each part between the fixed parameters and joins the rows, asking nothing for no ids', async () => {
    const asked: { sql: string; params: unknown[] }[] = []
    const db = {
      query: async (sql: string, params: unknown[] = []) => {
        asked.push({ sql, params })
        return params.slice(1, -1).map((id) => ({ id }))
      },
    }
    const ids = Array.from({ length: idChunkSize * 2 + 1 }, (_, i) => `p${i}`)
    const rows = await queryByIds(db as never, ids, (list) => `SELECT id FROM t WHERE k = ? AND id IN (${list}) LIMIT ?`, ['k'], [9])
    expect(rows.map((row) => row.id)).toEqual(ids)
    expect(asked.map((call) => call.params.length)).toEqual([idChunkSize + 2, idChunkSize + 2, 3])
    expect(asked[2]).toEqual({ sql: 'SELECT id FROM t WHERE k = ? AND id IN (?) LIMIT ?', params: ['k', ids.at(-1), 9] })
    asked.length = 0
    expect(await queryByIds(db as never, [], () => 'never')).toEqual([])
    expect(asked).toEqual([])
  })
})
