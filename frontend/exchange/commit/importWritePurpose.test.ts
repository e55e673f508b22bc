import { describe, expect, it } from 'vitest'
import { Pacer } from '@/shell/lib/pacer'
import { directWritePurposes, type DirectWriteStream } from '@/tree/directWrites'
import { emptyImportRows, IMPORT_TABLES } from '../import'
import { writeDirect } from './commitImport'
import { BATCH_ROWS } from './importRows'

describe('the direct write of an import', () => {
  it('may write exactly the tables an import fills', () => {
    expect([...directWritePurposes.import.tables].sort()).toEqual([...IMPORT_TABLES].sort())
  })

  it('gives the page a turn between batches even while the back end answers each at once', async () => {
    const rows = emptyImportRows()
    rows.persons = Array.from({ length: 3 * BATCH_ROWS }, (_, at) => ({ id: `p${at}` }))
    // Counts the page's turns: a task between two batches runs a tick.
    let ticks = 0
    let writing = true
    const tick = () => {
      if (!writing) return
      ticks++
      setImmediate(tick)
    }
    setImmediate(tick)
    const ticksAtSend: number[] = []
    const stream: DirectWriteStream = {
      send: async () => (ticksAtSend.push(ticks), []),
      close: async () => 0,
    }
    await writeDirect(stream, rows, {}, rows.persons.length, false, undefined, new Pacer(0))
    writing = false
    expect(ticksAtSend).toHaveLength(3)
    expect(new Set(ticksAtSend).size).toBe(3)
  })
})
