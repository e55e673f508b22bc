import { strToU8 } from 'fflate'
import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { analyseGedcomBytes } from '@/exchange/analysis'
import { commitImport } from '@/exchange/commit'
import { createPersonAndLink, removeChild } from '@/records/family/commands'
import { createFact, deleteFact, reorderFacts, updateFact } from '@/records/facts/commands'
import { splitNameText } from '@/records/names'
import { createPlace, mergePlaces, updatePlace } from '@/records/places/commands'
import { migrateSchema } from '@/tree/schema/migrate'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import { createBranch } from '@/versions/branches'
import { switchBranch } from '@/versions/branchSwitch'
import { engineTree, useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { createPerson, removePerson } from './commands'
import { personOrderKeyRebuildStatements } from './orderKeys'
import { busOnActiveBranch, rowsAsRebuilt } from '@/records/testing/keyTables'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

/** The stored order keys, after checking that making them anew from the whole tree gives the same. */
const freshKeys = (db: TreeDb) => rowsAsRebuilt(db, 'SELECT person_id, birth_place, child_count FROM person_order_keys ORDER BY person_id', personOrderKeyRebuildStatements())

const keysOf = async (db: TreeDb, personId: string) => {
  const row = (await freshKeys(db)).find((keys) => keys.person_id === personId)
  return row && { place: row.birth_place, children: row.child_count }
}

describe('the person order keys', () => {
  it("follow the first birth's place, its renames and merges, and the children, through every undo and redo", async () => {
    const { bus } = await busOnActiveBranch(tree.db)
    const { result: jan } = await bus.execute(createPerson, { sex: 'M', name: splitNameText('Jan Vries') })
    const { result: sneek } = await bus.execute(createPlace, { name: 'Sneek' })
    const { result: joure } = await bus.execute(createPlace, { name: 'Joure' })
    let first = ''
    let second = ''
    let child = ''
    // A step of more than one command says how many.
    const steps: [string, () => Promise<unknown>, { place: string | null; children: number } | undefined, number?][] = [
      ['birth without place', async () => (first = (await bus.execute(createFact, { ownerType: 'person', ownerId: jan, type: 'BIRT' })).result), { place: null, children: 0 }],
      ['birth placed', () => bus.execute(updateFact, { id: first, placeId: sneek }), { place: 'Sneek', children: 0 }],
      ['place renamed', () => bus.execute(updatePlace, { id: sneek, patch: { name: 'Snits' } }), { place: 'Snits', children: 0 }],
      ['a second birth elsewhere', async () => (second = (await bus.execute(createFact, { ownerType: 'person', ownerId: jan, type: 'BIRT', placeId: joure })).result), { place: 'Snits', children: 0 }],
      ['second birth put first', () => bus.execute(reorderFacts, { order: [second, first] }), { place: 'Joure', children: 0 }],
      ['its place merged into the other', () => bus.execute(mergePlaces, { fromId: joure, intoId: sneek }), { place: 'Snits', children: 0 }],
      ['a son', async () => (child = (await bus.execute(createPersonAndLink, { fromPersonId: jan, role: 'son', name: { given: 'Piet' } })).result.personId), { place: 'Snits', children: 1 }],
      ['a daughter', () => bus.execute(createPersonAndLink, { fromPersonId: jan, role: 'daughter', name: { given: 'Anna' } }), { place: 'Snits', children: 2 }],
      ['the son unlinked', () => bus.execute(removeChild, { childId: child, parentId: jan }), { place: 'Snits', children: 1 }],
      ['both births removed', async () => { await bus.execute(deleteFact, { id: first }); await bus.execute(deleteFact, { id: second }) }, { place: null, children: 1 }, 2],
      ['the daughter removed', async () => {
        const [{ id }] = await tree.db.query<{ id: string }>('SELECT child_id AS id FROM parent_child WHERE parent_id = ?', [jan])
        await bus.execute(removePerson, { id })
      }, { place: null, children: 0 }],
      ['the person removed', () => bus.execute(removePerson, { id: jan }), undefined],
    ]
    const seen = [await keysOf(tree.db, jan)]
    for (const [step, run, expected] of steps) {
      await run()
      expect(await keysOf(tree.db, jan), step).toEqual(expected)
      seen.push(expected)
    }
    for (let at = steps.length - 1; at >= 0; at--) {
      for (let undo = 0; undo < (steps[at][3] ?? 1); undo++) await bus.undo()
      expect(await keysOf(tree.db, jan), `undo of ${steps[at][0]}`).toEqual(seen[at])
    }
    for (let at = 0; at < steps.length; at++) {
      for (let redo = 0; redo < (steps[at][3] ?? 1); redo++) await bus.redo()
      expect(await keysOf(tree.db, jan), `redo of ${steps[at][0]}`).toEqual(seen[at + 1])
    }
  })

  it('follow a switch between branches and back', async () => {
    const { bus, follow } = await busOnActiveBranch(tree.db)
    const { result: jan } = await bus.execute(createPerson, { sex: 'M', name: splitNameText('Jan Vries') })
    const { result: sneek } = await bus.execute(createPlace, { name: 'Sneek' })
    await bus.execute(createFact, { ownerType: 'person', ownerId: jan, type: 'BIRT', placeId: sneek })
    const branch = await createBranch(tree.db, 'onderzoek')
    await switchBranch(tree.db, branch.id)
    await follow()
    await bus.execute(updatePlace, { id: sneek, patch: { name: 'Snits' } })
    await bus.execute(createPersonAndLink, { fromPersonId: jan, role: 'son', name: { given: 'Piet' } })
    const onBranch = { place: 'Snits', children: 1 }
    expect(await keysOf(tree.db, jan)).toEqual(onBranch)
    await switchBranch(tree.db, 'main')
    expect(await keysOf(tree.db, jan)).toEqual({ place: 'Sneek', children: 0 })
    await switchBranch(tree.db, branch.id)
    expect(await keysOf(tree.db, jan)).toEqual(onBranch)
  })

  it('are written by an import, as the writes make them', async () => {
    const { bus } = await busOnActiveBranch(tree.db)
    const model = analyseGedcomBytes(
      strToU8(
        ['0 HEAD', '1 GEDC', '2 VERS 5.5.1', '0 @I1@ INDI', '1 NAME Jan /Vries/', '1 BIRT', '2 PLAC Sneek', '0 @I2@ INDI', '1 NAME Piet /Vries/', '0 @F1@ FAM', '1 HUSB @I1@', '1 CHIL @I2@', '0 TRLR', ''].join('\n'),
      ),
    ).model
    await commitImport(tree.db, bus, model, { mode: 'new' })
    expect((await freshKeys(tree.db)).map(({ birth_place, child_count }) => [birth_place, child_count]).sort()).toEqual([['Sneek', 1], [null, 0]].sort())
  })

  it('are made for the persons of a tree that an older program wrote, as the writes make them', async () => {
    const db = await engineTree(home, 16)
    try {
      await db.executeBatch([
        { sql: "INSERT INTO persons (id, created_at, updated_at) VALUES ('a', 'x', 'x'), ('b', 'x', 'x'), ('c', 'x', 'x')" },
        { sql: "INSERT INTO places (id, name) VALUES ('pl1', 'Sneek'), ('pl2', 'Joure')" },
        {
          sql:
            'INSERT INTO facts (id, owner_type, owner_id, type, place_id, sort_order, created_at, updated_at) ' +
            "VALUES ('fa', 'person', 'a', 'BIRT', 'pl1', 1, 'x', 'x'), ('fa2', 'person', 'a', 'BIRT', 'pl2', 0, 'y', 'y'), ('fb', 'person', 'b', 'BIRT', NULL, 0, 'x', 'x'), " +
            "('fc', 'person', 'c', 'DEAT', 'pl1', 0, 'x', 'x')",
        },
        { sql: "INSERT INTO parent_child (id, parent_id, child_id) VALUES ('pc1', 'a', 'b'), ('pc2', 'a', 'c'), ('pc3', 'b', 'c')" },
      ])
      expect(await migrateSchema(db)).toEqual([17, 18, 19, 20])
      expect(await freshKeys(db)).toEqual([
        { person_id: 'a', birth_place: 'Joure', child_count: 2 },
        { person_id: 'b', birth_place: null, child_count: 1 },
        { person_id: 'c', birth_place: null, child_count: 0 },
      ])
    } finally {
      await treeHost.close(db)
    }
  })
})
