import { describe, expect, it } from 'vitest'
import type { HubCommand, HubCommandRow } from './HubCommand'
import { splitCommandRows } from './commandParts'
import { jsonByteSize } from './wireSize'

const MiB = 1024 * 1024

/** A note insert whose JSON text is `bytes` long (within one character), written with `char`. */
function rowOf(id: string, bytes: number, char = 'x'): HubCommandRow {
  const row: HubCommandRow = { table_name: 'notes', row_id: id, op: 'insert', before_json: null, after_json: '' }
  const charBytes = jsonByteSize(char) - 2
  row.after_json = char.repeat(Math.floor((bytes - jsonByteSize(row)) / charBytes))
  return row
}

function commandWith(rows: HubCommandRow[]): HubCommand {
  return { commandId: 'c1', type: 'note.create', label: 'Notitie', ts: '2026-12-17T08:00:00.000Z', deviceId: 'd1', authorId: 'a1', baseHubSeq: 3, rows }
}

const ids = (parts: HubCommandRow[][]) => parts.map((part) => part.map((row) => row.row_id))

describe('cutting a command into parts', () => {
  it.each([
    ['three rows of 3 MiB under 4 MiB', [3, 3, 3], 4, [['r0'], ['r1'], ['r2']]],
    ['three rows of 1 MiB under 4 MiB', [1, 1, 1], 4, [['r0', 'r1', 'r2']]],
    ['a row larger than a part between small ones', [1, 5, 1, 1], 4, [['r0'], ['r1'], ['r2', 'r3']]],
    ['rows that fill a part exactly', [2, 2, 2], 4, [['r0', 'r1'], ['r2']]],
  ])('%s', (_case, sizes, limit, expected) => {
    const rows = sizes.map((size, index) => rowOf(`r${index}`, size * MiB))
    expect(ids(splitCommandRows(commandWith(rows), limit * MiB))).toEqual(expected)
  })

  it('gives no parts for a command without rows', () => {
    expect(splitCommandRows(commandWith([]))).toEqual([])
  })

  it('counts UTF-8 bytes, not characters', () => {
    // About 700 characters but 1,300 bytes each: two of them do not fit in 2,000 bytes.
    const rows = [rowOf('r0', 1300, 'é'), rowOf('r1', 1300, 'é')]
    expect(ids(splitCommandRows(commandWith(rows), 2000))).toEqual([['r0'], ['r1']])
  })
})
