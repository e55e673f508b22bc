import { describe, expect, it } from 'vitest'
import { useBackend } from '../../tests/support/channel'
import { createPerson, removePerson, updatePersonFields } from '@/records/persons/commands'
import { addParent, removeParent, updateParentLink } from '@/records/relationships/commands'
import { insertRows } from '@/records/testing/recordRows'
import { CommandBus } from '@/versions/CommandBus'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { readKinshipChanges, updateReferenceKinship } from './kinshipChanges'
import { referenceKinship, type ReferenceKinship } from './referenceKinship'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

/**
 * R's parents F and M, F's father G, who is also M's grandfather through X; R's
 * children A and B, A's child C, and D, a child of B and of C (two lines down).
 */
async function family() {
  await insertRows(tree.db, [
    ['persons', ['R', 'F', 'G', 'X', 'A', 'C', 'D'].map((id) => ({ id, sex: 'M' })).concat(['M', 'B'].map((id) => ({ id, sex: 'F' })))],
    [
      'parent_child',
      [
        ['R', 'F'],
        ['R', 'M'],
        ['F', 'G'],
        ['M', 'X'],
        ['X', 'G'],
        ['A', 'R'],
        ['B', 'R'],
        ['C', 'A'],
        ['D', 'B'],
        ['D', 'C'],
      ].map(([child_id, parent_id]) => ({ id: `${child_id}-${parent_id}`, child_id, parent_id })),
    ],
  ])
}

const plain = (kinship: ReferenceKinship) => ({
  kekule: Object.fromEntries(kinship.kekule),
  descendants: [...kinship.descendants].sort(),
  depths: Object.fromEntries([...kinship.descendantDepths].sort()),
  generations: kinship.ancestorGenerations,
})

/** A step gives the commands it ran, undid or redid. */
type Step = [name: string, run: () => Promise<string[]>]

const run = async (command: Parameters<CommandBus['execute']>[0], args: unknown) => [(await tree.bus.execute(command, args as never)).commandId]
const undo = async () => [(await tree.bus.undo())!.commandId]
const redo = async () => [(await tree.bus.redo())!.commandId]

const steps: Step[] = [
  [
    'a new grandchild below C',
    async () => {
      const { commandId, result: childId } = await tree.bus.execute(createPerson, { sex: 'F' })
      return [commandId, ...(await run(addParent, { childId, parentId: 'C' }))]
    },
  ],
  ['its undo', undo],
  ['its redo', redo],
  ['D loses its nearer line through B', () => run(removeParent, { childId: 'D', parentId: 'B' })],
  ['C leaves A: C and D are no descendants', () => run(removeParent, { childId: 'C', parentId: 'A' })],
  ['undone: both back', undo],
  ['redone', redo],
  ['C becomes a child of R again, nearer', () => run(addParent, { childId: 'C', parentId: 'R' })],
  ['a sex that swaps father and mother', () => run(updatePersonFields, { id: 'F', sex: 'F' })],
  ['its undo', undo],
  ['a line made adoptive: no Kekule line, still a descendant', () => run(updateParentLink, { childId: 'X', parentId: 'G', type: 'adoptive' })],
  ['a descendant gets an ancestor as a second father', () => run(addParent, { childId: 'A', parentId: 'G' })],
  ['a descendant removed with its links', () => run(removePerson, { id: 'B' })],
  ['its undo', undo],
  ['an ancestor removed', () => run(removePerson, { id: 'X' })],
  ['its undo', undo],
  ['two undos and a redo in one burst', async () => [...(await undo()), ...(await undo()), ...(await redo())]],
]

describe('reference kinship after an edit', () => {
  it('equals the kinship computed anew after each edit, undo and redo', async () => {
    await family()
    let current = await referenceKinship(tree.db, 'R')
    for (const [name, step] of steps) {
      const changes = await readKinshipChanges(tree.db, await step())
      const updated = (await updateReferenceKinship(tree.db, current, changes)) ?? (await referenceKinship(tree.db, 'R'))
      const anew = await referenceKinship(tree.db, 'R')
      expect(plain(updated), name).toEqual(plain(anew))
      current = updated
    }
  })

  it('follows small edits without starting over, and starts over on a broad change', async () => {
    await family()
    const current = await referenceKinship(tree.db, 'R')
    const { result: child } = await tree.bus.execute(createPerson, { sex: 'M' })
    const { commandId } = await tree.bus.execute(addParent, { childId: child, parentId: 'D' })
    const updated = await updateReferenceKinship(tree.db, current, await readKinshipChanges(tree.db, [commandId]))
    expect(updated?.descendantDepths.get(child)).toBe(3)
    expect(updated?.kekule).toBe(current.kekule)

    expect((await readKinshipChanges(tree.db, ['no-such-command'])).broad).toBe(true)
    const removal = await tree.bus.execute(removePerson, { id: 'A' })
    expect(await updateReferenceKinship(tree.db, current, await readKinshipChanges(tree.db, [removal.commandId]))).toBeNull()
  })
})
