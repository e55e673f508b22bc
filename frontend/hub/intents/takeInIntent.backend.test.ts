import { randomUUID } from 'node:crypto'
import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import type { Row } from '@/tree/sql'
import { linkToHub, treeState, useEngineTreePerTest } from '@/versions/testing/engineTrees'
import type { ParkedIntent } from '../transport/adminWire'
import { takeInIntent } from './takeInIntent'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const parkedAt = '2026-12-18T09:30:00.000Z'
const hash = 'b'.repeat(64)

function parked(intent: Record<string, unknown>, label = ''): ParkedIntent {
  return { id: randomUUID(), intent: { id: randomUUID(), ...intent }, deviceId: 'phone-1', parkedAt, label }
}

async function recorded(intentId: string): Promise<Row[]> {
  return tree.db.query('SELECT * FROM changes WHERE command_id = ? ORDER BY seq', [intentId])
}

const idOf = (entry: ParkedIntent) => String((entry.intent as { id: string }).id)

beforeEach(async () => {
  await linkToHub(tree.db, 'account-1', '7')
  await insertRows(tree.db, [
    ['persons', [{ id: 'p1', sex: 'M' }, { id: 'p2', sex: 'F' }, { id: 'p3', sex: 'U' }]],
    ['names', [{ id: 'n1', person_id: 'p1', given: 'Sjoerd', surname: 'Visser', is_primary: 1 }, { id: 'n2', person_id: 'p1', given: 'Sjors', sort_order: 1 }]],
    ['places', [{ id: 'pl2', name: 'Sneek' }, { id: 'pl1', name: 'SNEEK' }]],
    ['facts', [{ id: 'f1', owner_type: 'person', owner_id: 'p1', type: 'BIRT' }]],
    ['relationships', [{ id: 'r1', person1_id: 'p1', person2_id: 'p2' }]],
    ['facts', [{ id: 'rf1', owner_type: 'relationship', owner_id: 'r1', type: 'EVEN', custom_type: 'relationship_end', date_kind: 'none' }]],
    ['sources', [{ id: 's1', title: 'Doopboek Sneek' }]],
    ['citations', [{ id: 'c1', source_id: 's1', target_type: 'person', target_id: 'p1' }]],
    ['notes', [{ id: 'no1', target_type: 'person', target_id: 'p1', text: 'Molenaar' }, { id: 'no2', target_type: 'person', target_id: 'p2', text: 'Verhaal', field: 'ai:story' }]],
    ['ai_note_marks', [{ id: 'am1', note_id: 'no2', fragment_text: 'Verhaal', fragment_hash: 'h' }]],
    ['media', [{ id: 'm1', file_name: 'akte.jpg' }]],
    ['media_links', [{ id: 'ml1', media_id: 'm1', target_type: 'person', target_id: 'p1' }]],
    ['todos', [{ id: 't1', person_id: 'p1', text: 'Doop zoeken', done: 1, done_at: '2026-01-02T00:00:00.000Z' }]],
  ])
})

describe('taking in a parked intent', () => {
  const target = { type: 'person', id: 'p1' }
  it.each([
    ['person.add', { personId: randomUUID(), name: { given: 'Anna' }, sex: 'F' }, 'person.create', [['persons', 'insert'], ['names', 'insert']]],
    ['person.add', { personId: randomUUID(), name: { given: 'Klaas' }, relation: { role: 'partner', personId: 'p3' } }, 'family.createPersonAndLink', null],
    ['name.add', { personId: 'p1', name: { given: 'Sjoerdje' }, nameType: 'aka' }, 'name.add', [['names', 'insert']]],
    ['name.update', { nameId: 'n1', patch: { given: 'Sjoerd Jan' }, shown: { given: 'Sjoerd' }, makePrimary: true }, 'name.update', null],
    ['name.remove', { nameId: 'n2' }, 'name.remove', null],
    ['fact.add', { personId: 'p1', factType: 'OCCU', description: 'molenaar', date: '1850' }, 'fact.create', [['facts', 'insert']]],
    ['fact.update', { factId: 'f1', date: '12 mei 1850', shown: { date: { kind: 'none' } } }, 'fact.update', [['facts', 'update']]],
    ['fact.remove', { factId: 'f1' }, 'fact.delete', null],
    ['person.update', { personId: 'p3', sex: 'M', privacy: 'private' }, 'person.updateFields', [['persons', 'update']]],
    ['family.link', { role: 'father', personId: 'p3', otherId: 'p1' }, 'family.addParent', null],
    ['family.unlink', { kind: 'partner', personId: 'p1', relationshipId: 'r1' }, 'family.unlinkPartner', null],
    ['relationship.update', { relationshipId: 'r1', relType: 'cohabitation' }, 'family.updateRelationship', [['relationships', 'update']]],
    ['source.add', { title: 'Bevolkingsregister', page: 'f. 12', target }, 'source.create', [['sources', 'insert'], ['citations', 'insert']]],
    ['citation.update', { citationId: 'c1', page: 'f. 3' }, 'citation.update', [['citations', 'update']]],
    ['citation.remove', { citationId: 'c1' }, 'citation.remove', null],
    ['note.add', { target: { type: 'person', id: 'p3' }, text: ' Smid ' }, 'note.set', [['notes', 'insert']]],
    ['note.update', { noteId: 'no1', text: 'Molenaar te Sneek' }, 'note.set', [['notes', 'update']]],
    ['note.remove', { noteId: 'no1' }, 'note.set', [['notes', 'delete']]],
    ['media.add', { fileName: `${randomUUID()}.jpg`, hash, title: 'Doopakte', target }, 'media.add', null],
    ['media.update', { linkId: 'ml1', caption: 'Akte', title: 'Doopakte' }, 'media.update', [['media', 'update'], ['media_links', 'update']]],
    ['todo.add', { personId: 'p1', text: 'Huwelijk zoeken', todoId: randomUUID(), priority: 2 }, 'todo.add', [['todos', 'insert']]],
    ['todo.update', { todoId: 't1', text: 'Doop en huwelijk zoeken' }, 'todo.update', [['todos', 'update']]],
    ['todo.remove', { todoId: 't1' }, 'todo.remove', [['todos', 'delete']]],
  ] as const)('records %s (%#) as a change for review and leaves the tables alone', async (type, members, commandType, ops) => {
    const before = await treeState(tree.db)
    const entry = parked({ type, ...members })
    expect(await takeInIntent(tree.db, entry)).toBe(true)
    expect(await treeState(tree.db)).toEqual(before)
    const rows = await recorded(idOf(entry))
    expect(rows.length).toBeGreaterThan(0)
    for (const row of rows) {
      expect(row).toMatchObject({ branch_id: 'main', command_type: commandType, ts: parkedAt, undone: 1, sync_state: 'conflict', device_id: 'phone-1', author_id: 'account-1', base_hub_seq: 7, hub_seq: null })
    }
    if (ops) expect(rows.map((row) => [row.table_name, row.op])).toEqual(ops)
  })

  it('gives a new child its sent id, sex unknown and the label of a child', async () => {
    const personId = randomUUID()
    const entry = parked({ type: 'person.add', personId, name: { given: 'Jan' }, relation: { role: 'child', personId: 'p1', partnerId: 'p2' } })
    expect(await takeInIntent(tree.db, entry)).toBe(true)
    const rows = await recorded(idOf(entry))
    expect(rows[0]).toMatchObject({ table_name: 'persons', row_id: personId, command_label: 'Kind toegevoegd' })
    expect(JSON.parse(String(rows[0].after_json))).toMatchObject({ sex: 'U' })
    expect(rows.filter((row) => row.table_name === 'parent_child').map((row) => JSON.parse(String(row.after_json)).relationship_id)).toEqual(['r1', 'r1'])
  })

  it('reuses the place of the lowest id that matches the name in any case', async () => {
    const entry = parked({ type: 'fact.add', personId: 'p1', factType: 'RESI', placeName: ' sneek ' })
    expect(await takeInIntent(tree.db, entry)).toBe(true)
    const [fact] = await recorded(idOf(entry))
    expect(JSON.parse(String(fact.after_json)).place_id).toBe('pl1')
    const fresh = parked({ type: 'fact.add', personId: 'p1', factType: 'RESI', placeName: ' Bolsward ' })
    expect(await takeInIntent(tree.db, fresh)).toBe(true)
    const [place] = await recorded(idOf(fresh))
    expect(place).toMatchObject({ table_name: 'places', op: 'insert' })
    expect(JSON.parse(String(place.after_json)).name).toBe('Bolsward')
  })

  it('appends an added note after an empty line', async () => {
    const entry = parked({ type: 'note.add', target: { type: 'person', id: 'p1' }, text: 'Ook bakker.' })
    expect(await takeInIntent(tree.db, entry)).toBe(true)
    const [row] = await recorded(idOf(entry))
    expect(row).toMatchObject({ table_name: 'notes', row_id: 'no1', op: 'update' })
    expect(JSON.parse(String(row.after_json)).text).toBe('Molenaar\n\nOok bakker.')
  })

  it('removes the end of a relationship when its date is cleared and nothing else is left', async () => {
    const entry = parked({ type: 'relationship.update', relationshipId: 'r1', facts: { end: { date: null } } })
    expect(await takeInIntent(tree.db, entry)).toBe(true)
    expect((await recorded(idOf(entry))).map((row) => [row.table_name, row.row_id, row.op])).toEqual([['facts', 'rf1', 'delete']])
  })

  it('keeps the done time when a todo is marked done again', async () => {
    const entry = parked({ type: 'todo.update', todoId: 't1', done: true, priority: 3 })
    expect(await takeInIntent(tree.db, entry)).toBe(true)
    const [row] = await recorded(idOf(entry))
    expect(JSON.parse(String(row.after_json))).not.toHaveProperty('done_at')
  })

  it('records a refused command as one row on its target, carrying the intent when the target is gone', async () => {
    const partners = parked({ type: 'family.link', role: 'partner', personId: 'p1', otherId: 'p2' }, 'Partner van de telefoon')
    expect(await takeInIntent(tree.db, partners)).toBe(true)
    expect(await recorded(idOf(partners))).toMatchObject([{ table_name: 'persons', row_id: 'p1', op: 'update', before_json: null, after_json: null, command_type: 'family.link', command_label: 'Partner van de telefoon' }])
    const gone = parked({ type: 'fact.update', factId: 'f-gone', description: 'x', table: 'meta' })
    expect(await takeInIntent(tree.db, gone)).toBe(true)
    const [row] = await recorded(idOf(gone))
    expect(row).toMatchObject({ table_name: 'facts', row_id: 'f-gone', command_label: 'Wijziging van de telefoon' })
    expect(JSON.parse(String(row.after_json))).toEqual({ id: idOf(gone), type: 'fact.update', factId: 'f-gone', description: 'x' })
  })

  it('takes an intent in once, and never an undo, a malformed one or one that writes what never travels', async () => {
    const once = parked({ type: 'todo.remove', todoId: 't1' })
    expect(await takeInIntent(tree.db, once)).toBe(true)
    expect(await takeInIntent(tree.db, { ...once, id: randomUUID() })).toBe(false)
    const before = await tree.db.query('SELECT COUNT(*) AS n FROM changes')
    for (const hostile of [
      parked({ type: 'history.undo', commandId: randomUUID() }),
      parked({ type: 'media.add', fileName: `${randomUUID()}.jpg`, hash: hash.toUpperCase(), target }),
      parked({ type: 'fact.add', personId: 'p1', factType: 'MARR' }),
      // The AI marks of the note go with it, and they never leave this computer.
      parked({ type: 'note.remove', noteId: 'no2' }),
      { ...parked({}), intent: 'DROP TABLE persons' as never },
    ]) {
      expect(await takeInIntent(tree.db, hostile)).toBe(false)
    }
    expect(await tree.db.query('SELECT COUNT(*) AS n FROM changes')).toEqual(before)
  })
})
