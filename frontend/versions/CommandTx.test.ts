import { describe, expect, it } from 'vitest'
import { CommandTx } from './CommandTx'

const now = '2026-12-16T04:00:00.000Z'

// A tree that must not be read: every case here works from the transaction's own writes.
const unread = {
  query: () => {
    throw new Error('the transaction read the tree')
  },
}

function tx() {
  return new CommandTx(unread, now)
}

describe('insert', () => {
  it('stamps the tables that keep times, drops absent members and keeps nulls', () => {
    const t = tx()
    t.insert('persons', { id: 'p1', sex: 'M', living: null, gedcom_xref: undefined })
    t.insert('names', { id: 'n1', person_id: 'p1', given: 'Jan' })
    t.insert('media', { id: 'm1', file_name: 'a.jpg' })
    expect(t.ops.map((op) => op.after)).toEqual([
      { id: 'p1', sex: 'M', living: null, created_at: now, updated_at: now },
      { id: 'n1', person_id: 'p1', given: 'Jan' },
      { id: 'm1', file_name: 'a.jpg', created_at: now },
    ])
    expect(t.ops[0]).toMatchObject({ table: 'persons', rowId: 'p1', op: 'insert', before: null })
  })

  it('keeps stamps the row brings', () => {
    const t = tx()
    t.insert('facts', { id: 'f1', owner_type: 'person', owner_id: 'p1', type: 'BIRT', created_at: '1999-01-01T00:00:00.000Z' })
    expect(t.ops[0].after).toMatchObject({ created_at: '1999-01-01T00:00:00.000Z', updated_at: now })
  })

  it('makes the row id of a two-column key from the row', () => {
    const t = tx()
    t.insert('group_members', { group_id: 'g1', person_id: 'p1' })
    expect(t.ops[0].rowId).toBe('["g1","p1"]')
  })

  it.each(['changes', 'snapshots', 'search_index', 'ai_provenance'])('refuses the closed table %s before collecting anything', (table) => {
    const t = tx()
    expect(() => t.insert(table, { id: 'x' })).toThrow(`commands may not write ${table}`)
    expect(t.ops).toEqual([])
  })

  it('refuses a column name that is not an identifier, also with an absent value', () => {
    expect(() => tx().insert('persons', { id: 'p1', 'sex; DROP': undefined })).toThrow('invalid identifier: sex; DROP')
  })
})

describe('reading its own writes', () => {
  it('gets an inserted row as inserted, without the database defaults', async () => {
    const t = tx()
    t.insert('places', { id: 'pl1', name: 'Leeuwarden' })
    expect(await t.get('places', 'pl1')).toEqual({ id: 'pl1', name: 'Leeuwarden' })
  })

  it('gets null for a row it deleted', async () => {
    const t = tx()
    t.insert('places', { id: 'pl1', name: 'Sneek' })
    await t.delete('places', 'pl1')
    expect(await t.get('places', 'pl1')).toBeNull()
  })
})

describe('update', () => {
  it('records changed columns in patch order, then the stamp, then the key', async () => {
    const t = tx()
    t.insert('persons', { id: 'p1', sex: 'U', living: null, created_at: 'c', updated_at: 'u' })
    await t.update('persons', 'p1', { living: 0, sex: 'F' })
    const update = t.ops[1]
    expect(JSON.stringify(update.before)).toBe('{"living":null,"sex":"U","updated_at":"u","id":"p1"}')
    expect(JSON.stringify(update.after)).toBe(`{"living":0,"sex":"F","updated_at":"${now}","id":"p1"}`)
    expect(update.full).toEqual({ id: 'p1', sex: 'F', living: 0, created_at: 'c', updated_at: now })
  })

  it.each([
    ['unchanged values', { sex: 'U' }],
    ['only the key', { id: 'p2' }],
    ['only absent values', { sex: undefined }],
    ['null against a missing column', { gedcom_xref: null }],
  ])('adds no op and no stamp for %s', async (_case, patch) => {
    const t = tx()
    t.insert('persons', { id: 'p1', sex: 'U', created_at: 'c', updated_at: 'u' })
    await t.update('persons', 'p1', patch)
    expect(t.ops).toHaveLength(1)
    expect(await t.get('persons', 'p1')).toMatchObject({ updated_at: 'u' })
  })

  it.each([
    ['text against number', '1', 1],
    ['true against 1', true, 1],
  ])('counts a value of another type as a change: %s', async (_case, stored, patched) => {
    const t = tx()
    t.insert('settings', { key: 'rules', value: stored })
    await t.update('settings', 'rules', { value: patched })
    expect(t.ops[1].after).toEqual({ value: patched, key: 'rules' })
  })

  it('keeps an updated_at the patch sets itself', async () => {
    const t = tx()
    t.insert('notes', { id: 'no1', target_type: 'person', target_id: 'p1', text: 'a', created_at: 'c', updated_at: 'u' })
    await t.update('notes', 'no1', { text: 'b', updated_at: 'given' })
    expect(t.ops[1].after).toEqual({ text: 'b', updated_at: 'given', id: 'no1' })
  })

  it('sees the insert of the same command in its before image', async () => {
    const t = tx()
    t.insert('names', { id: 'n1', person_id: 'p1', given: 'Jan' })
    await t.update('names', 'n1', { given: 'Johannes' })
    expect(t.ops.map((op) => op.op)).toEqual(['insert', 'update'])
    expect(t.ops[1].before).toEqual({ given: 'Jan', id: 'n1' })
  })

  it('fails for a row the command deleted', async () => {
    const t = tx()
    t.insert('places', { id: 'pl1', name: 'Dokkum' })
    await t.delete('places', 'pl1')
    await expect(t.update('places', 'pl1', { name: 'Dokkum' })).rejects.toThrow('update: places pl1 does not exist')
    await expect(t.delete('places', 'pl1')).rejects.toThrow('delete: places pl1 does not exist')
  })

  it('takes a composite key as a list and refuses one of the wrong length', async () => {
    const t = tx()
    t.insert('not_duplicates', { person_a: 'p1', person_b: 'p2' })
    await t.delete('not_duplicates', ['p1', 'p2'])
    expect(t.ops[1]).toMatchObject({ rowId: '["p1","p2"]', op: 'delete', before: { person_a: 'p1', person_b: 'p2' } })
    await expect(t.get('not_duplicates', ['p1'])).rejects.toThrow('not_duplicates needs 2 key part(s), got 1')
  })
})

describe('insert, delete and insert again', () => {
  it('gives three ops and leaves the second insert', async () => {
    const t = tx()
    t.insert('places', { id: 'pl1', name: 'Franeker' })
    await t.delete('places', 'pl1')
    t.insert('places', { id: 'pl1', name: 'Harlingen' })
    expect(t.ops.map((op) => op.op)).toEqual(['insert', 'delete', 'insert'])
    expect(await t.get('places', 'pl1')).toEqual({ id: 'pl1', name: 'Harlingen' })
  })
})

describe('rows the command read itself', () => {
  it('are updated and deleted without reading again, as the command left them, and a deleted one is passed over', () => {
    const t = tx()
    const read = [
      { id: 'n1', text: 'een', sort_order: 0 },
      { id: 'n2', text: 'twee', sort_order: 1 },
      { id: 'n3', text: 'drie', sort_order: 2 },
    ]
    t.insert('names', { id: 'n2', given: 'eigen' })
    t.deleteRead('names', [read[2]])
    t.updateRead('names', read, { text: 'nieuw', sort_order: 0 })
    expect(t.ops.slice(2).map((op) => [op.op, op.rowId, op.before, op.after])).toEqual([
      ['update', 'n1', { text: 'een', id: 'n1' }, { text: 'nieuw', id: 'n1' }],
      ['update', 'n2', { text: null, sort_order: null, id: 'n2' }, { text: 'nieuw', sort_order: 0, id: 'n2' }],
    ])
    t.deleteRead('names', read)
    expect(t.ops.slice(4).map((op) => [op.op, op.rowId, op.before])).toEqual([
      ['delete', 'n1', { id: 'n1', text: 'nieuw', sort_order: 0 }],
      ['delete', 'n2', { id: 'n2', given: 'eigen', text: 'nieuw', sort_order: 0 }],
    ])
  })
})

describe('committed rows', () => {
  it('are read once for a get and the update after it, and what get hands out is a copy', async () => {
    const reads: string[] = []
    const tree = {
      query: async <T,>(sql: string) => {
        reads.push(sql)
        return [{ id: 'n1', person_id: 'p1', given: 'Jan' }] as T[]
      },
    }
    const t = new CommandTx(tree, now)
    const read = (await t.get('names', 'n1'))!
    read.given = 'spoilt'
    await t.update('names', 'n1', { given: 'Johannes' })
    expect(reads).toEqual(['SELECT * FROM names WHERE id = ?'])
    expect(t.ops[0].before).toEqual({ given: 'Jan', id: 'n1' })
    expect(await t.get('names', 'n1')).toEqual({ id: 'n1', person_id: 'p1', given: 'Johannes' })
  })
})
