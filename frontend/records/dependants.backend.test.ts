import { describe, expect, it } from 'vitest'
import { useBackend } from '../../tests/support/channel'
import { createTreeEvents } from '@/tree/events/treeEvents'
import type { Command } from '@/versions/command'
import { CommandBus } from '@/versions/CommandBus'
import { treeState, useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { removeDependants } from './dependants'
import { insertRows, loggedOps } from './testing/recordRows'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const clearPerson: Command<{ ids: string[] }, void> = {
  type: 'test.clear',
  label: () => 'Test gewist',
  run: ({ ids }, tx) => removeDependants(tx, 'person', ids),
}

// Two persons; everything hangs on p1, one of each kind also on p2, which must stay.
async function scene() {
  const person = (id: string) => ({ id })
  await insertRows(tree.db, [
    ['persons', [person('p1'), person('p2')]],
    ['sources', [{ id: 's1', title: 'Doopboek' }]],
    ['media', [{ id: 'm1', file_name: 'a.jpg' }]],
    [
      'citations',
      [
        { id: 'c1', source_id: 's1', target_type: 'person', target_id: 'p1' },
        { id: 'c2', source_id: 's1', target_type: 'citation', target_id: 'c1' },
        { id: 'c9', source_id: 's1', target_type: 'person', target_id: 'p2' },
      ],
    ],
    [
      'notes',
      [
        { id: 'n1', target_type: 'person', target_id: 'p1', text: 'notitie' },
        { id: 'n2', target_type: 'citation', target_id: 'c2', text: 'op de bron' },
        { id: 'n9', target_type: 'person', target_id: 'p2', text: 'blijft' },
      ],
    ],
    ['ai_note_marks', [{ id: 'k1', note_id: 'n1', fragment_text: 'x', fragment_hash: 'h' }]],
    ['media_links', [{ id: 'l1', media_id: 'm1', target_type: 'person', target_id: 'p1', is_primary: 1 }]],
    ['links', [{ id: 'w1', target_type: 'person', target_id: 'p1', url: 'https://example.org' }]],
    [
      'extensions',
      [
        { id: 'x1', target_type: 'person', target_id: 'p1', tag: '_UID', raw_lines: '1 _UID 1' },
        { id: 'x2', target_type: 'citation', target_id: 'c1', tag: '_QUAL', raw_lines: '3 _QUAL 1' },
      ],
    ],
  ])
}

describe('removeDependants', () => {
  it('removes what hangs on the records, and what hangs on that, dependants first; one undo restores all', async () => {
    await scene()
    const bus = new CommandBus(tree.db, createTreeEvents())
    const before = await treeState(tree.db)
    await bus.execute(clearPerson, { ids: ['p1'] })
    const ops = await loggedOps(tree.db)
    expect(ops.every(([, op]) => op === 'delete')).toBe(true)
    const deleted = await tree.db.query("SELECT table_name, row_id FROM changes ORDER BY table_name, row_id")
    expect(deleted.map((row) => `${row.table_name}:${row.row_id}`)).toEqual([
      'ai_note_marks:k1',
      'citations:c1',
      'citations:c2',
      'extensions:x1',
      'extensions:x2',
      'links:w1',
      'media_links:l1',
      'notes:n1',
      'notes:n2',
    ])
    // A citation goes after what hangs on it, a note after its marks.
    const at = async (rowId: string) => (await tree.db.query('SELECT seq FROM changes WHERE row_id = ?', [rowId]))[0].seq as number
    expect(await at('c2')).toBeGreaterThan(await at('n2'))
    expect(await at('c1')).toBeGreaterThan(await at('c2'))
    expect(await at('c1')).toBeGreaterThan(await at('x2'))
    expect(await at('n1')).toBeGreaterThan(await at('k1'))
    expect((await tree.db.query('SELECT id FROM notes')).map((row) => row.id)).toEqual(['n9'])
    await bus.undo()
    expect(await treeState(tree.db)).toEqual(before)
  })

  it('reads ids in parts, so a list longer than one statement may bind is no fault', async () => {
    await scene()
    const bus = new CommandBus(tree.db, createTreeEvents())
    const ids = [...Array.from({ length: 40_000 }, (_, i) => `nobody-${i}`), 'p1']
    const { changeCount } = await bus.execute(clearPerson, { ids })
    expect(changeCount).toBe(9)
  })
})
