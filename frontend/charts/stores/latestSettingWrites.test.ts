import { describe, expect, it } from 'vitest'
import type { Statement } from '@/tree/sql'
import { latestSettingWrites } from './latestSettingWrites'

// Each write takes a shorter time than the one before, so writes sent at once would land newest first.
function slowerFirstDb() {
  const stored: unknown[] = []
  let delay = 30
  let inFlight = 0
  let most = 0
  return {
    stored,
    most: () => most,
    executeBatch: async (statements: Statement[]) => {
      inFlight += 1
      most = Math.max(most, inFlight)
      await new Promise((resolve) => setTimeout(resolve, (delay = Math.max(1, delay - 10))))
      stored.push(JSON.parse(String(statements[0]!.params![1])))
      inFlight -= 1
      return []
    },
  }
}

describe('ordered setting writes', () => {
  it('ends on the last value, one write at a time', async () => {
    const db = slowerFirstDb()
    const writes = latestSettingWrites()
    await Promise.all([1, 2, 3, 4].map((up) => writes.write(db as never, 'tree-view', { up })))
    expect(db.stored.at(-1)).toEqual({ up: 4 })
    expect(db.most()).toBe(1)
    expect(db.stored).toEqual([{ up: 1 }, { up: 4 }])
  })

  it('writes different keys side by side', async () => {
    const db = slowerFirstDb()
    const writes = latestSettingWrites()
    await Promise.all([writes.write(db as never, 'tree-view', {}), writes.write(db as never, 'card-templates', [])])
    expect(db.stored).toHaveLength(2)
    expect(db.most()).toBe(2)
  })
})
