import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { targetTables } from '@/hub/referenceRules'
import { oneOfEach } from '@/records/testing/oneOfEach'
import { changeRows, treeState, useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { setNote } from './commands'
import { getNotes } from './queries/getNotes'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

let ids: Awaited<ReturnType<typeof oneOfEach>>
beforeEach(async () => {
  ids = await oneOfEach(tree.db)
})

const labels = async () => (await changeRows(tree.db)).map((row) => row.command_label)
const personNote = (text: string, field?: string | null) => tree.bus.execute(setNote, { targetType: 'person', targetId: 'p1', field, text })

describe('note.set', () => {
  it('hangs a note on every kind of record, and undoing each leaves the tree exactly as it was', async () => {
    const start = await treeState(tree.db)
    const kinds = Object.keys(targetTables)
    for (const kind of kinds) {
      const { result } = await tree.bus.execute(setNote, { targetType: kind, targetId: ids[kind], text: `Over ${kind}` })
      expect(result).toBe('created')
      expect(await getNotes(tree.db, kind, ids[kind])).toEqual([{ id: expect.any(String), field: null, text: `Over ${kind}` }])
    }
    const filled = await treeState(tree.db)
    for (const _kind of kinds) await tree.bus.undo()
    expect(await treeState(tree.db)).toEqual(start)
    for (const _kind of kinds) await tree.bus.redo()
    expect(await treeState(tree.db)).toEqual(filled)
  })

  it('creates, leaves alone, changes by one trailing blank and removes, logging only what it wrote', async () => {
    const outcomes = []
    for (const text of ['Woonde in Sneek', 'Woonde in Sneek', 'Woonde in Sneek ', '  \n ', ' ']) outcomes.push((await personNote(text)).result)
    expect(outcomes).toEqual(['created', 'none', 'updated', 'deleted', 'none'])
    expect(await labels()).toEqual(['Notitie toegevoegd', 'Notitie gewijzigd', 'Notitie verwijderd'])
  })

  it('keeps the text exactly as typed and the slots apart', async () => {
    await personNote('  Gedoopt te Bolsward\n', 'baptism')
    await personNote('Algemeen')
    await personNote('', 'baptism')
    expect(await getNotes(tree.db, 'person', 'p1')).toEqual([{ id: expect.any(String), field: null, text: 'Algemeen' }])
    await tree.bus.undo()
    expect((await getNotes(tree.db, 'person', 'p1')).map((note) => [note.field, note.text])).toEqual([
      ['baptism', '  Gedoopt te Bolsward\n'],
      [null, 'Algemeen'],
    ])
  })

  it('edits only the first of several imported notes in one slot', async () => {
    await tree.db.executeBatch(
      [
        ['no2', 1, 'tweede'],
        ['no1', 0, 'eerste'],
      ].map((params) => ({
        sql: "INSERT INTO notes (id, target_type, target_id, sort_order, text, created_at, updated_at) VALUES (?, 'person', 'p1', ?, ?, 'c', 'u')",
        params,
      })),
    )
    await personNote('eerste, verbeterd')
    expect((await getNotes(tree.db, 'person', 'p1')).map((note) => [note.id, note.text])).toEqual([
      ['no1', 'eerste, verbeterd'],
      ['no2', 'tweede'],
    ])
  })

  it('removes the AI marks of a note it removes, and one undo brings both back', async () => {
    await personNote('Landbouwer te Wymbritseradeel')
    const [{ id }] = await getNotes(tree.db, 'person', 'p1')
    await tree.db.executeBatch([
      {
        sql: "INSERT INTO ai_note_marks (id, note_id, fragment_text, fragment_hash, created_at) VALUES ('mk1', ?, 'Landbouwer', 'h', 'c')",
        params: [id],
      },
    ])
    const before = await treeState(tree.db)
    expect((await personNote('')).result).toBe('deleted')
    expect((await changeRows(tree.db)).slice(-2).map((row) => [row.table_name, row.op])).toEqual([
      ['ai_note_marks', 'delete'],
      ['notes', 'delete'],
    ])
    await tree.bus.undo()
    expect(await treeState(tree.db)).toEqual(before)
  })
})
