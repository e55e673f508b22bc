import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../../tests/support/channel'
import { insertRows, loggedLabels } from '@/records/testing/recordRows'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { favoriteIds, favoritePersons, recentlyEditedPersons } from '.'
import { addName, createPerson, setReference, toggleFavorite, updateName, updatePersonFields } from '../commands'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

beforeEach(async () => {
  await insertRows(tree.db, [['persons', [{ id: 'a' }, { id: 'b' }, { id: 'c' }]]])
})

const meta = async (key: string) => (await tree.db.query('SELECT value FROM meta WHERE key = ?', [key]))[0]?.value ?? null

describe('favourites', () => {
  it('are toggled on to the front and off wholly, and a removed person is skipped when read', async () => {
    for (const personId of ['a', 'b', 'c']) expect((await tree.bus.execute(toggleFavorite, { personId })).result).toBe(true)
    expect((await tree.bus.execute(toggleFavorite, { personId: 'b', displayName: 'Anna Bosma' })).result).toBe(false)
    await tree.bus.execute(toggleFavorite, { personId: 'b' })
    expect(await meta('favorite_person_ids')).toBe('["b","c","a"]')
    await tree.db.executeBatch([{ sql: "DELETE FROM persons WHERE id = 'c'" }])
    expect((await favoritePersons(tree.db)).map((p) => p.id)).toEqual(['b', 'a'])
    expect(await loggedLabels(tree.db)).toEqual(['Favoriet toegevoegd', 'Favoriet verwijderd: Anna Bosma'])
  })

  it('read as none from a value that is not a JSON list, and the next toggle starts afresh', async () => {
    await tree.db.executeBatch([{ sql: "INSERT INTO meta (key, value) VALUES ('favorite_person_ids', '[oops')" }])
    expect(await favoriteIds(tree.db)).toEqual([])
    await tree.bus.execute(toggleFavorite, { personId: 'a' })
    expect(await meta('favorite_person_ids')).toBe('["a"]')
  })
})

describe('the reference person', () => {
  it('is set, replaced and cleared by logged commands; clearing nothing logs nothing', async () => {
    expect((await tree.bus.execute(setReference, { personId: null })).changeCount).toBe(0)
    await tree.bus.execute(setReference, { personId: 'a', displayName: 'Jan Smit' })
    await tree.bus.execute(setReference, { personId: 'b' })
    expect(await meta('reference_person_id')).toBe('b')
    await tree.bus.execute(setReference, { personId: null })
    expect(await meta('reference_person_id')).toBeNull()
    expect(await loggedLabels(tree.db)).toEqual(['Referentiepersoon ingesteld: Jan Smit', 'Referentiepersoon ingesteld', 'Referentiepersoon gewist'])
    await tree.bus.undo()
    expect(await meta('reference_person_id')).toBe('b')
  })
})

describe('recently edited persons', () => {
  it('come newest first, found also through updates whose images lack the person; undone and removed ones do not count', async () => {
    const { result: d } = await tree.bus.execute(createPerson, { name: { given: 'Douwe' } })
    const [{ id: nameId }] = await tree.db.query('SELECT id FROM names WHERE person_id = ?', [d])
    await tree.bus.execute(updatePersonFields, { id: 'a', sex: 'F' })
    await tree.bus.execute(addName, { personId: 'b', name: { given: 'Bauke' } })
    await tree.bus.undo()
    await tree.bus.execute(toggleFavorite, { personId: 'c' })
    await tree.bus.execute(updateName, { id: String(nameId), patch: { given: 'Douwe Jan' } })
    expect((await recentlyEditedPersons(tree.db)).map((p) => [p.id, p.displayName])).toEqual([
      [d, 'Douwe Jan'],
      ['a', ''],
    ])
    await tree.db.executeBatch([{ sql: "DELETE FROM persons WHERE id = 'a'" }])
    expect((await recentlyEditedPersons(tree.db, 1)).map((p) => p.id)).toEqual([d])
    expect((await recentlyEditedPersons(tree.db))[0].editedAt).toMatch(/^\d{4}-/)
  })
})
