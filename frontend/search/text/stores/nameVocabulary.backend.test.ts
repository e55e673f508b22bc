import { strToU8 } from 'fflate'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, expect, it } from 'vitest'
import { useBackend } from '../../../../tests/support/channel'
import { analyseGedcomBytes } from '@/exchange/analysis'
import { commitImport } from '@/exchange/commit'
import { addName, createPerson, removeName, removePerson, updateName } from '@/records/persons/commands'
import { insertStatement } from '@/tree/statements'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { useTreeStore } from '@/tree/stores/tree'
import { treeHost } from '@/tree/treeHost'
import { engineTree } from '@/versions/testing/engineTrees'
import { useVersionStore } from '@/versions/stores/version'
import { readNameVocabulary } from '../queries/nameVocabulary'
import { searchText } from '../queries/searchText'
import { useNameVocabularyStore } from './nameVocabulary'

const { home } = useBackend()

let treeStore: ReturnType<typeof useTreeStore>
let vocabulary: ReturnType<typeof useNameVocabularyStore>

beforeEach(async () => {
  setActivePinia(createPinia())
  treeStore = useTreeStore()
  vocabulary = useNameVocabularyStore()
  expect(await treeStore.create(scratchFolder(home), 'Familie Hoekstra')).toBe(true)
})
afterEach(() => treeStore.close())

/** The persons a misspelt name finds through similar names, with the kept vocabulary. */
async function similarTo(text: string): Promise<string[]> {
  const hits = await searchText(treeStore.tree!.db, text, { useThesaurus: false, useFuzzy: true, nameVocabulary: vocabulary.of })
  return hits.map((hit) => hit.entityId)
}

async function nameIdOf(personId: string): Promise<string> {
  const [row] = await treeStore.tree!.db.query<{ id: string }>('SELECT id FROM names WHERE person_id = ? ORDER BY rowid', [personId])
  return row!.id
}

/** Counts the reads of every name of the tree from here on. */
function countWholeReads(): () => number {
  const db = treeStore.tree!.db
  const [query, queryRows] = [db.query.bind(db), db.queryRows.bind(db)]
  let reads = 0
  const count = (sql: string, params?: readonly unknown[]) => {
    if (sql.includes('FROM names WHERE rowid >') && params?.[0] === -1) reads++
  }
  db.query = (sql, params) => (count(sql, params), query(sql, params))
  db.queryRows = (sql, params) => (count(sql, params), queryRows(sql, params))
  return () => reads
}

/** The kept words, after checking that they are what reading the names afresh gives. */
async function keptWords(): Promise<readonly string[]> {
  const db = treeStore.tree!.db
  const kept = [...(await vocabulary.of(db)).words]
  expect(kept).toEqual((await readNameVocabulary(db)).words)
  return kept
}

const gedcom = (...lines: string[]) => analyseGedcomBytes(strToU8(['0 HEAD', '1 GEDC', '2 VERS 5.5.1', ...lines, '0 TRLR', ''].join('\n'))).model

it('follows every edit, undo and redo from the rows it wrote, without reading all names again', async () => {
  const wholeReads = countWholeReads()
  const sjoerd = (await treeStore.execute(createPerson, { sex: 'M', name: { given: 'Sjoerd', surname: 'Hoekstra' } }))!.result
  const anna = (await treeStore.execute(createPerson, { sex: 'F', name: { given: 'Anna', surname: 'Hoekstra', nickname: 'Ans' } }))!.result
  expect(await similarTo('hoekstre')).toHaveLength(2)
  expect(wholeReads()).toBe(1)

  const steps: [string, () => Promise<unknown>][] = [
    ['a shared surname changed for one', async () => treeStore.execute(updateName, { id: await nameIdOf(sjoerd), patch: { surname: 'Wiersma' } })],
    ['a second name', () => treeStore.execute(addName, { personId: anna, name: { given: 'Antje', surname: 'Wiersma' } })],
    ['the last use of a surname changed', async () => treeStore.execute(updateName, { id: await nameIdOf(anna), patch: { surname: 'Dijkstra' } })],
    ['a name removed', async () => treeStore.execute(removeName, { id: await nameIdOf(anna) })],
    ['a person removed with the names', () => treeStore.execute(removePerson, { id: sjoerd })],
  ]
  const seen = [await keptWords()]
  for (const [step, run] of steps) {
    await run()
    seen.push(await keptWords())
    expect(seen.at(-1), step).not.toEqual(seen.at(-2))
  }
  expect(seen[1]).toEqual(['anna', 'hoekstra', 'sjoerd', 'wiersma'])
  expect(seen[3]).toEqual(['anna', 'antje', 'dijkstra', 'sjoerd', 'wiersma'])
  for (let at = steps.length - 1; at >= 0; at--) {
    await treeStore.bus!.undo()
    expect(await keptWords(), `undo of ${steps[at][0]}`).toEqual(seen[at])
  }
  expect(await similarTo('wiersme')).toEqual([])
  for (let at = 1; at <= steps.length; at++) {
    await treeStore.bus!.redo()
    expect(await keptWords(), `redo of ${steps[at - 1][0]}`).toEqual(seen[at])
  }
  expect(await similarTo('wiersme')).toEqual([anna])
  expect(wholeReads()).toBe(1)
})

it('reads all names again after an import, a branch switch and a hub pull, follows a restore, and equals a fresh read', async () => {
  const version = useVersionStore()
  const db = treeStore.tree!.db
  const jan = (await treeStore.execute(createPerson, { sex: 'M', name: { given: 'Jan', surname: 'Visser' } }))!.result
  await keptWords()

  await commitImport(db, treeStore.bus!, gedcom('0 @I1@ INDI', '1 NAME Klaas /Jansen/', '0 @I2@ INDI', '1 NAME Geertje /Molenaar/'), { mode: 'merge' })
  const imported = ['geertje', 'jansen', 'klaas', 'molenaar', 'visser']
  expect(await keptWords()).toEqual(imported)
  expect(await similarTo('molenar')).toHaveLength(1)

  expect(await version.newBranch('onderzoek')).not.toBeNull()
  await treeStore.execute(updateName, { id: await nameIdOf(jan), patch: { surname: 'Bakker' } })
  expect(await keptWords()).toContain('bakker')
  expect(await version.goToBranch('main')).toBe(true)
  expect(await keptWords()).toEqual(imported)

  const before = await version.snapshot('voor', '')
  await treeStore.execute(updateName, { id: await nameIdOf(jan), patch: { given: 'Johannes' } })
  await treeStore.execute(createPerson, { sex: 'F', name: { given: 'Trijntje', surname: 'Zijlstra' } })
  expect(await keptWords()).toEqual(['geertje', 'jansen', 'johannes', 'klaas', 'molenaar', 'trijntje', 'visser', 'zijlstra'])
  expect(await version.restoreSnapshot(before!)).toBe(true)
  expect(await keptWords()).toEqual(imported)

  // A pulled hub batch is written past the command bus.
  await db.executeBatch([
    insertStatement('persons', { id: 'pulled', created_at: 'c', updated_at: 'u' }),
    insertStatement('names', { id: 'pulled-name', person_id: 'pulled', given: 'Wytske', surname: 'Postma' }),
  ])
  treeStore.events.emit('sync.applied', { commands: 1 })
  expect(await keptWords()).toEqual(['geertje', 'jansen', 'klaas', 'molenaar', 'postma', 'visser', 'wytske'])
  // Searches may have been answered from the distinct names while the rows were read; later edits build on the rows.
  await treeStore.execute(updateName, { id: 'pulled-name', patch: { given: 'Wiske' } })
  expect(await keptWords()).toEqual(['geertje', 'jansen', 'klaas', 'molenaar', 'postma', 'visser', 'wiske'])
})

it('reads the names of another tree once it is open', async () => {
  await treeStore.execute(createPerson, { sex: 'F', name: { given: 'Geertje', surname: 'Molenaar' } })
  expect(await similarTo('molenar')).toHaveLength(1)
  await treeStore.close()
  expect(await treeStore.create(scratchFolder(home), 'Familie Bakker')).toBe(true)
  expect(await similarTo('molenar')).toEqual([])
})

it('reads the names of a tree other than the open one afresh, as nothing follows its changes', async () => {
  const other = await engineTree(home)
  try {
    await other.executeBatch([
      insertStatement('persons', { id: 'p', created_at: 'c', updated_at: 'u' }),
      insertStatement('names', { id: 'n', person_id: 'p', given: 'Wytske' }),
    ])
    expect((await vocabulary.of(other)).words).toEqual(['wytske'])
    await other.executeBatch([{ sql: "UPDATE names SET given = 'Wiske'" }])
    expect((await vocabulary.of(other)).words).toEqual(['wiske'])
  } finally {
    await treeHost.close(other)
  }
})
