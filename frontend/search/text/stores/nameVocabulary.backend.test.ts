import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, expect, it } from 'vitest'
import { useBackend } from '../../../../tests/support/channel'
import { createPerson, updateName } from '@/records/persons/commands'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { useTreeStore } from '@/tree/stores/tree'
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
  const [row] = await treeStore.tree!.db.query<{ id: string }>('SELECT id FROM names WHERE person_id = ?', [personId])
  return row!.id
}

it('reads the names once and again after they change, also by undo and redo', async () => {
  const reads: string[] = []
  const db = treeStore.tree!.db
  const query = db.query.bind(db)
  db.query = (sql, params) => (reads.push(sql), query(sql, params))
  const readsOfNames = () => reads.filter((sql) => sql.includes('FROM names UNION')).length

  const person = (await treeStore.execute(createPerson, { sex: 'M', name: { given: 'Sjoerd', surname: 'Hoekstra' } }))!.result
  expect(await similarTo('hoekstre')).toEqual([person])
  expect(await similarTo('hoekstre')).toEqual([person])
  expect(readsOfNames()).toBe(1)

  await treeStore.execute(updateName, { id: await nameIdOf(person), patch: { surname: 'Wiersma' } })
  expect(await similarTo('wiersme')).toEqual([person])
  expect(await similarTo('hoekstre')).toEqual([])
  await treeStore.bus!.undo()
  expect(await similarTo('hoekstre')).toEqual([person])
  await treeStore.bus!.redo()
  expect(await similarTo('wiersme')).toEqual([person])
  expect(readsOfNames()).toBe(4)
})

it('reads the names of another tree once it is open', async () => {
  await treeStore.execute(createPerson, { sex: 'F', name: { given: 'Geertje', surname: 'Molenaar' } })
  expect(await similarTo('molenar')).toHaveLength(1)
  await treeStore.close()
  expect(await treeStore.create(scratchFolder(home), 'Familie Bakker')).toBe(true)
  expect(await similarTo('molenar')).toEqual([])
})
