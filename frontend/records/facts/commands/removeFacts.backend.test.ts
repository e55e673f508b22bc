import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import { createTreeEvents } from '@/tree/events/treeEvents'
import type { Command } from '@/versions/command'
import { CommandBus } from '@/versions/CommandBus'
import { treeState, useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { removeFacts } from './removeFacts'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const dropFacts: Command<{ ids: string[] }, void> = {
  type: 'test.dropFacts',
  label: () => 'Feiten verwijderd',
  run: ({ ids }, tx) => removeFacts(tx, ids),
}

// f1 and f2 of p1 carry one of everything; f3 carries the same and must stay whole.
async function scene() {
  const hanging = (fact: string) => [
    ['citations', [{ id: `c-${fact}`, source_id: 's1', target_type: 'fact', target_id: fact }]],
    ['notes', [{ id: `n-${fact}`, target_type: 'fact', target_id: fact, text: 'notitie' }, { id: `nc-${fact}`, target_type: 'citation', target_id: `c-${fact}`, text: 'op de bron' }]],
    ['media_links', [{ id: `m-${fact}`, media_id: 'm1', target_type: 'fact', target_id: fact }]],
    ['links', [{ id: `w-${fact}`, target_type: 'fact', target_id: fact, url: 'https://example.org' }]],
    ['extensions', [{ id: `x-${fact}`, target_type: 'fact', target_id: fact, tag: '_X', raw_lines: '2 _X 1' }]],
    [
      'fact_participants',
      [
        { id: `a-${fact}`, fact_id: fact, person_id: 'p2', role: 'witness', sort_order: 0 },
        { id: `b-${fact}`, fact_id: fact, name_text: 'Jan Smit', role: 'witness', sort_order: 1 },
      ],
    ],
  ] as const
  await insertRows(tree.db, [
    ['persons', [{ id: 'p1' }, { id: 'p2' }]],
    ['sources', [{ id: 's1', title: 'Doopboek' }]],
    ['media', [{ id: 'm1', file_name: 'akte.jpg' }]],
    ['facts', ['f1', 'f2', 'f3'].map((id) => ({ id, owner_type: 'person', owner_id: 'p1', type: 'OCCU' }))],
    ...hanging('f1'),
    ...hanging('f2'),
    ...hanging('f3'),
  ])
}

describe('removeFacts', () => {
  it('removes the facts after their participants and everything hanging on them, each row logged; one undo restores all', async () => {
    await scene()
    const bus = new CommandBus(tree.db, createTreeEvents())
    const before = await treeState(tree.db)
    const { changeCount } = await bus.execute(dropFacts, { ids: ['f1', 'f2', 'f1', 'unknown'] })
    expect(changeCount).toBe(2 * 9)
    const logged = await tree.db.query('SELECT table_name, row_id, op, seq FROM changes ORDER BY seq')
    expect(logged.every((row) => row.op === 'delete')).toBe(true)
    expect(logged.map((row) => String(row.row_id)).sort()).toEqual(
      ['f1', 'f2'].flatMap((f) => [f, `a-${f}`, `b-${f}`, `c-${f}`, `n-${f}`, `nc-${f}`, `m-${f}`, `w-${f}`, `x-${f}`]).sort(),
    )
    // The facts go last, so nothing is ever left hanging on a missing fact.
    expect(logged.slice(-2).map((row) => row.table_name)).toEqual(['facts', 'facts'])
    const left = await tree.db.query("SELECT 'f' || id AS id FROM facts UNION ALL SELECT id FROM fact_participants UNION ALL SELECT id FROM links ORDER BY 1")
    expect(left.map((row) => row.id)).toEqual(['a-f3', 'b-f3', 'ff3', 'w-f3'])
    await bus.undo()
    expect(await treeState(tree.db)).toEqual(before)
  })

  it('writes nothing for an empty list or unknown facts', async () => {
    await scene()
    const bus = new CommandBus(tree.db, createTreeEvents())
    expect((await bus.execute(dropFacts, { ids: [] })).changeCount).toBe(0)
    expect((await bus.execute(dropFacts, { ids: ['nope'] })).changeCount).toBe(0)
  })
})
