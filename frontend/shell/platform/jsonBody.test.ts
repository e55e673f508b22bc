import { describe, expect, it } from 'vitest'
import { BlobBudget } from './blobBudget'
import { Channel } from './channel'
import { ELEMENTS_PER_PIECE, jsonBody } from './jsonBody'

const rows = (count: number) => Array.from({ length: count }, (_, at) => [`id-${at}`, at, at % 3 === 0 ? null : 'Fryslân ✓ 🌳', at / 7])
const channel = new Channel()
const withHole = rows(ELEMENTS_PER_PIECE + 3) as unknown[]
delete withHole[ELEMENTS_PER_PIECE + 1]

const text = async (body: Blob | Uint8Array) => (body instanceof Blob ? await body.text() : new TextDecoder().decode(body))

describe('a call body written a piece at a time', () => {
  it.each([
    ['a batch of many rows', { stream: 's', seq: 3, statements: [{ sql: 'INSERT INTO t VALUES (?, ?, ?, ?)', rows: rows(5000) }] }],
    ['several statements, each of rows', { statements: [{ sql: 'a', rows: rows(300) }, { sql: 'b', params: [1, 'x'] }, { sql: 'c', rows: rows(2) }] }],
    ['a list of just as many elements as a piece holds', { rows: rows(ELEMENTS_PER_PIECE) }],
    ['a list of one element more than a piece holds', { rows: rows(ELEMENTS_PER_PIECE + 1) }],
    ['a list of whole pieces and one more', rows(3 * ELEMENTS_PER_PIECE + 1)],
    ['an empty list and an empty object', { rows: [], nested: { list: [] }, none: {} }],
    ['members JSON leaves out, and elements it writes as null', { a: undefined, f: () => 1, list: [undefined, () => 1, [1]], rows: [undefined, ...rows(ELEMENTS_PER_PIECE)] }],
    ['a list with a hole', { rows: withHole }],
    ['values with their own JSON', { at: new Date(0), channels: [channel, [channel]], rows: [...rows(ELEMENTS_PER_PIECE), channel, new Date(1)] }],
    ['texts JSON escapes', { rows: Array.from({ length: 300 }, (_, at) => [`"quoted" \\ \n\t${String.fromCharCode(at % 32)}`, '\ud800 alone', '\u2028']) }],
    ['keys that need escaping and keys that are numbers', { 'a "key"': [[1]], 10: [[2]], 2: 'x' }],
    ['a plain value', 'just a text'],
  ])('is the JSON the whole would have been: %s', async (_, value) => {
    const body = jsonBody(value)
    expect(body).toBeInstanceOf(Blob)
    expect(await text(body)).toBe(JSON.stringify(value))
  })

  it('goes as bytes of the same JSON when the budget has no room for another Blob', async () => {
    const value = { rows: rows(1000) }
    const body = jsonBody(value, new BlobBudget(10, () => ({ register: () => {} })))
    expect(body).toBeInstanceOf(Uint8Array)
    expect(await text(body)).toBe(JSON.stringify(value))
  })

  it('keeps each body its own bytes while the room is reused and grown', async () => {
    const values = [{ rows: rows(5000) }, { rows: rows(10) }, { rows: [['x'.repeat(200_000)], ...rows(200)] }]
    const bodies = values.map((value) => jsonBody(value))
    for (const [at, value] of values.entries()) expect(await text(bodies[at])).toBe(JSON.stringify(value))
  })
})
