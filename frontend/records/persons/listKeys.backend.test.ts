import { strToU8 } from 'fflate'
import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { analyseGedcomBytes } from '@/exchange/analysis'
import { commitImport } from '@/exchange/commit'
import { splitNameText } from '@/records/names'
import { migrateSchema } from '@/tree/schema/migrate'
import type { TreeDb } from '@/tree/TreeDb'
import { createBranch } from '@/versions/branches'
import { switchBranch } from '@/versions/branchSwitch'
import { engineTree, linkToHub, useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { treeHost } from '@/tree/treeHost'
import { createFact, deleteFact, reorderFacts, updateFact } from '@/records/facts/commands'
import { addName, createPerson, removeName, removePerson, setPrimaryName, updateName } from './commands'
import { personListKeyRebuildStatements } from './listKeys'
import { listPersons } from './queries'
import { busOnActiveBranch, rowsAsRebuilt } from '@/records/testing/keyTables'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

/** The stored keys, after checking that they are what making them anew from the whole tree gives. */
const freshKeys = (db: TreeDb) => rowsAsRebuilt(db, 'SELECT person_id, name_key, given_key, words FROM person_list_keys ORDER BY person_id', personListKeyRebuildStatements())

const keyOf = async (db: TreeDb, personId: string) => (await freshKeys(db)).find((row) => row.person_id === personId)

const vitalKeysSql = 'SELECT birth_key AS birth, baptism_key AS baptism, death_key AS death, burial_key AS burial FROM person_date_keys WHERE person_id = ?'

/** The person's stored vital date keys, after checking that a rebuild from the whole tree gives the same. */
async function vitalKeysOf(db: TreeDb, personId: string) {
  const [stored] = await db.query(vitalKeysSql, [personId])
  await db.executeBatch(personListKeyRebuildStatements())
  expect(stored).toEqual((await db.query(vitalKeysSql, [personId]))[0])
  return stored
}

const gedcom = (...lines: string[]) => analyseGedcomBytes(strToU8(['0 HEAD', '1 GEDC', '2 VERS 5.5.1', ...lines, '0 TRLR', ''].join('\n'))).model

describe('the person list keys', () => {
  it('follow renames, primary marks and removals, and every undo and redo of them', async () => {
    const { bus } = await busOnActiveBranch(tree.db)
    const { result: jan } = await bus.execute(createPerson, { sex: 'M', name: splitNameText('Jan de Vries') })
    const { result: anna } = await bus.execute(createPerson, { sex: 'F', name: splitNameText('Anna Smit') })
    const [{ id: janName }] = await tree.db.query<{ id: string }>('SELECT id FROM names WHERE person_id = ?', [jan])
    expect(await keyOf(tree.db, jan)).toEqual({ person_id: jan, name_key: 'Vries', given_key: 'Jan', words: 'Jan\nVries\n\nde' })

    const steps: [string, () => Promise<unknown>, unknown][] = [
      ['rename', () => bus.execute(updateName, { id: janName, patch: { surname: 'Bakker', sort_as: 'Backer' } }), { name_key: 'Backer', given_key: 'Jan' }],
      ['new primary name', () => bus.execute(addName, { personId: jan, name: { given: 'Johannes', surname: 'Friese' }, makePrimary: true }), { name_key: 'Friese', given_key: 'Johannes' }],
      ['old name primary again', () => bus.execute(setPrimaryName, { id: janName }), { name_key: 'Backer', given_key: 'Jan' }],
      ['primary name removed', () => bus.execute(removeName, { id: janName }), { name_key: 'Friese', given_key: 'Johannes' }],
      ['person removed', () => bus.execute(removePerson, { id: jan }), undefined],
    ]
    const seen = [await keyOf(tree.db, jan)]
    for (const [step, run, expected] of steps) {
      await run()
      const key = await keyOf(tree.db, jan)
      expect(key, step).toEqual(expected === undefined ? undefined : expect.objectContaining(expected))
      seen.push(key)
    }
    for (let at = steps.length - 1; at >= 0; at--) {
      await bus.undo()
      expect(await keyOf(tree.db, jan), `undo of ${steps[at][0]}`).toEqual(seen[at])
    }
    for (let at = 1; at <= steps.length; at++) {
      await bus.redo()
      expect(await keyOf(tree.db, jan), `redo of ${steps[at - 1][0]}`).toEqual(seen[at])
    }
    expect((await freshKeys(tree.db)).map((row) => row.person_id)).toEqual([anna])
  })

  it.each([false, true])('follow an import, written whole or in logged parts (linked to a hub: %s)', async (linked) => {
    if (linked) {
      await linkToHub(tree.db)
      await tree.db.executeBatch([{ sql: "INSERT INTO meta (key, value) VALUES ('hub_role', 'owner')" }])
    }
    const { bus } = await busOnActiveBranch(tree.db)
    await bus.execute(createPerson, { sex: 'U', name: splitNameText('Piet Visser') })
    const model = gedcom('0 @I1@ INDI', '1 NAME Jan /Jansen/', '0 @I2@ INDI', '1 NAME Klaas', '2 SORT Aa', '0 @I3@ INDI', '1 SEX F')
    await commitImport(tree.db, bus, model, { mode: 'new' })
    const keys = await freshKeys(tree.db)
    expect(keys).toHaveLength(4)
    expect(keys.map((row) => row.name_key).sort()).toEqual([null, null, 'Jansen', 'Visser'].sort())
    expect((await listPersons(tree.db)).map((row) => row.displayName)).toEqual(['', 'Klaas', 'Jan Jansen', 'Piet Visser'])
  })

  it('follow a switch between branches and back', async () => {
    const { bus, follow } = await busOnActiveBranch(tree.db)
    const { result: jan } = await bus.execute(createPerson, { sex: 'M', name: splitNameText('Jan Vries') })
    const [{ id: janName }] = await tree.db.query<{ id: string }>('SELECT id FROM names WHERE person_id = ?', [jan])
    const branch = await createBranch(tree.db, 'onderzoek')
    await switchBranch(tree.db, branch.id)
    await follow()
    await bus.execute(updateName, { id: janName, patch: { surname: 'Visser' } })
    expect(await keyOf(tree.db, jan)).toMatchObject({ name_key: 'Visser' })
    await switchBranch(tree.db, 'main')
    expect(await keyOf(tree.db, jan)).toMatchObject({ name_key: 'Vries' })
    await switchBranch(tree.db, branch.id)
    expect(await keyOf(tree.db, jan)).toMatchObject({ name_key: 'Visser' })
  })

  it("keep the date of each vital group's first fact through fact edits, their undo and redo", async () => {
    const { bus } = await busOnActiveBranch(tree.db)
    const { result: jan } = await bus.execute(createPerson, { sex: 'M', name: splitNameText('Jan Vries') })
    const year = (y: number) => ({ kind: 'exact' as const, date: { year: y } })
    const birth = async (y: number) => (await bus.execute(createFact, { ownerType: 'person', ownerId: jan, type: 'BIRT', date: year(y) })).result
    const sortDate = async (factId: string) => (await tree.db.query<{ d: number }>('SELECT sort_date AS d FROM facts WHERE id = ?', [factId]))[0].d
    let first = ''
    let second = ''
    const steps: [string, () => Promise<unknown>, () => Promise<Record<string, unknown>>][] = [
      ['birth added', async () => (first = await birth(1820)), async () => ({ birth: await sortDate(first), death: null })],
      ['a later second birth', async () => (second = await birth(1810)), async () => ({ birth: await sortDate(first) })],
      ['second birth put first', () => bus.execute(reorderFacts, { order: [second, first] }), async () => ({ birth: await sortDate(second) })],
      ['first birth redated', () => bus.execute(updateFact, { id: second, date: year(1790) }), async () => ({ birth: await sortDate(second) })],
      ['undated first birth', () => bus.execute(updateFact, { id: second, date: { kind: 'none' } }), async () => ({ birth: null })],
      ['first birth removed', () => bus.execute(deleteFact, { id: second }), async () => ({ birth: await sortDate(first) })],
      ['baptism and burial', async () => { await bus.execute(createFact, { ownerType: 'person', ownerId: jan, type: 'CHR', date: year(1821) }); await bus.execute(createFact, { ownerType: 'person', ownerId: jan, type: 'CREM', date: year(1890) }) }, async () => ({ baptism: expect.any(Number), burial: expect.any(Number) })],
    ]
    const seen = [await vitalKeysOf(tree.db, jan)]
    for (const [step, run, expected] of steps) {
      await run()
      const keys = await vitalKeysOf(tree.db, jan)
      expect(keys, step).toMatchObject(await expected())
      seen.push(keys)
    }
    // The last step is two commands.
    await bus.undo()
    await bus.undo()
    for (let at = steps.length - 2; at >= 0; at--) {
      expect(await vitalKeysOf(tree.db, jan), `undone back to ${steps[at][0]}`).toEqual(seen[at + 1])
      await bus.undo()
    }
    expect(await vitalKeysOf(tree.db, jan)).toEqual(seen[0])
  })

  it('are made for the persons of a tree that an older program wrote', async () => {
    const db = await engineTree(home, 10)
    try {
      // Written straight, as the keys' table does not exist yet.
      await db.executeBatch([
        { sql: "INSERT INTO persons (id, created_at, updated_at) VALUES ('a', 'x', 'x'), ('b', 'x', 'x')" },
        {
          sql:
            'INSERT INTO names (id, person_id, given, surname, sort_as, is_primary, sort_order) ' +
            "VALUES ('na', 'a', 'Jan', 'Vries', NULL, 0, 1), ('na2', 'a', 'Anna', NULL, 'Zee', 1, 0)",
        },
        {
          sql:
            'INSERT INTO facts (id, owner_type, owner_id, type, sort_date, sort_order, created_at, updated_at) ' +
            "VALUES ('fa', 'person', 'a', 'BIRT', 2385000, 1, 'x', 'x'), ('fa2', 'person', 'a', 'BIRT', 2380000, 2, 'x', 'x'), ('fb', 'person', 'b', 'DEAT', 2390000, 0, 'x', 'x')",
        },
      ])
      expect(await migrateSchema(db)).toEqual([11, 12, 13, 14, 15, 16, 17, 18, 19, 20])
      expect(await freshKeys(db)).toEqual([
        { person_id: 'a', name_key: 'Zee', given_key: 'Anna', words: 'Anna\n\n\n' },
        { person_id: 'b', name_key: null, given_key: null, words: '\n\n\n' },
      ])
      expect(await vitalKeysOf(db, 'a')).toEqual({ birth: 2385000, baptism: null, death: null, burial: null })
      expect(await vitalKeysOf(db, 'b')).toEqual({ birth: null, baptism: null, death: 2390000, burial: null })
    } finally {
      await treeHost.close(db)
    }
  })
})
