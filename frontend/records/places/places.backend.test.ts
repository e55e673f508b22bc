import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows, loggedLabels, loggedOps } from '@/records/testing/recordRows'
import { createTreeEvents } from '@/tree/events/treeEvents'
import type { Row, Statement } from '@/tree/sql'
import { insertStatement } from '@/tree/statements'
import { CommandBus } from '@/versions/CommandBus'
import { treeState, useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { createPlace, deletePlace, mergePlaces, updatePlace } from './commands'
import { listPlaces, placeCityProvinceCountry, placePaths, searchPlaces } from './queries'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)
const bus = () => new CommandBus(tree.db, createTreeEvents())

const place = (id: string, name: string, parent_id: string | null = null, type: string | null = null): Row => ({ id, name, parent_id, type })
const fact = (id: string, place_id: string): Row => ({ id, owner_type: 'person', owner_id: 'p1', type: 'BIRT', place_id })

/** A chain of places c0 (top) … c{depth-1}, each named after its depth. */
function chain(depth: number): Row[] {
  return Array.from({ length: depth }, (_, i) => place(`c${i}`, `N${i}`, i === 0 ? null : `c${i - 1}`))
}

const parentOf = async (id: string) => (await tree.db.query('SELECT parent_id FROM places WHERE id = ?', [id]))[0]?.parent_id

describe('place commands', () => {
  it('create with a trimmed name and refuse a blank one; an update that changes nothing leaves no trace', async () => {
    const b = bus()
    const { result: id } = await b.execute(createPlace, { name: '  Leiden ', type: 'city' })
    await expect(b.execute(createPlace, { name: '   ' })).rejects.toThrow('place name must not be empty')
    await expect(b.execute(createPlace, { name: 'Merenwijk', parentId: 'nowhere' })).rejects.toThrow('unknown place')
    await b.execute(createPlace, { name: 'Merenwijk', parentId: id })
    expect(await b.execute(updatePlace, { id, patch: { name: 'Leiden', type: 'city' } })).toMatchObject({ changeCount: 0 })
    await b.execute(updatePlace, { id, patch: { name: ' Leyden ', sortAs: '' } })
    await b.execute(updatePlace, { id, patch: { type: 'village' } })
    await expect(b.execute(updatePlace, { id, patch: { name: ' ' } })).rejects.toThrow('place name must not be empty')
    expect(await loggedLabels(tree.db)).toEqual(['Plaats toegevoegd: Leiden', 'Plaats toegevoegd: Merenwijk', 'Plaats gewijzigd: Leyden', 'Plaats gewijzigd'])
    expect(await tree.db.query('SELECT name, type, sort_as FROM places WHERE id = ?', [id])).toEqual([{ name: 'Leyden', type: 'village', sort_as: '' }])
  })

  it('nest places, but never under the place itself or one of its own sub-places, however deep', async () => {
    await insertRows(tree.db, [['places', [...chain(40), place('other', 'Elders')]]])
    const b = bus()
    await expect(b.execute(updatePlace, { id: 'c0', patch: { parentId: 'c0' } })).rejects.toThrow('a place cannot lie within itself or one of its own sub-places')
    await expect(b.execute(updatePlace, { id: 'c0', patch: { parentId: 'c39' } })).rejects.toThrow('a place cannot lie within itself or one of its own sub-places')
    await expect(b.execute(updatePlace, { id: 'c0', patch: { parentId: 'nowhere' } })).rejects.toThrow('unknown place')
    await b.execute(updatePlace, { id: 'c0', patch: { parentId: 'other' } })
    await b.execute(updatePlace, { id: 'c20', patch: { parentId: '' } })
    expect([await parentOf('c0'), await parentOf('c20')]).toEqual(['other', null])
  })

  it('merge every use of a place onto another, each moved row logged, and one undo restores the tree', async () => {
    await insertRows(tree.db, [
      ['persons', [{ id: 'p1' }]],
      ['places', [place('nl', 'Nederland'), place('a', 'Leiden', 'nl'), place('a1', 'Merenwijk', 'a'), place('a2', 'Stevenshof', 'a'), place('b', 'Leyden', 'nl')]],
      ['facts', [fact('f1', 'a'), fact('f2', 'a'), fact('f3', 'b')]],
      ['institutions', [{ id: 'i1', name: 'Hooglandse Kerk', place_id: 'a' }]],
      ['media', [{ id: 'm1', file_name: 'kaart.png' }, { id: 'm2', file_name: 'stad.png' }]],
      [
        'media_links',
        [
          { id: 'l1', media_id: 'm1', target_type: 'place', target_id: 'a', is_primary: 1, sort_order: 0 },
          { id: 'l2', media_id: 'm2', target_type: 'place', target_id: 'a', sort_order: 1 },
          { id: 'l3', media_id: 'm2', target_type: 'place', target_id: 'b', is_primary: 1, sort_order: 0 },
        ],
      ],
      ['notes', [{ id: 'n1', target_type: 'place', target_id: 'a', text: 'Sleutelstad' }]],
    ])
    const b = bus()
    const before = await treeState(tree.db)
    await expect(b.execute(mergePlaces, { fromId: 'a', intoId: 'a' })).rejects.toThrow('cannot merge a place into itself')
    await expect(b.execute(mergePlaces, { fromId: 'a', intoId: 'gone' })).rejects.toThrow('unknown place')
    await expect(b.execute(mergePlaces, { fromId: 'a', intoId: 'a2' })).rejects.toThrow('cannot merge a place into one of its own sub-places')
    await b.execute(mergePlaces, { fromId: 'a', intoId: 'b' })
    expect(await tree.db.query("SELECT id FROM facts WHERE place_id = 'b' ORDER BY id")).toEqual([{ id: 'f1' }, { id: 'f2' }, { id: 'f3' }])
    expect(await tree.db.query('SELECT place_id FROM institutions')).toEqual([{ place_id: 'b' }])
    expect([await parentOf('a1'), await parentOf('a2')]).toEqual(['b', 'b'])
    // The file b already has is not linked twice; b keeps its own primary file.
    expect(await tree.db.query("SELECT id, is_primary, sort_order FROM media_links WHERE target_id = 'b' ORDER BY sort_order")).toEqual([
      { id: 'l3', is_primary: 1, sort_order: 0 },
      { id: 'l1', is_primary: 0, sort_order: 1 },
    ])
    expect(await tree.db.query('SELECT target_id FROM notes')).toEqual([{ target_id: 'b' }])
    expect(await loggedOps(tree.db)).toEqual([
      ['facts', 'update'],
      ['facts', 'update'],
      ['institutions', 'update'],
      ['places', 'update'],
      ['places', 'update'],
      ['notes', 'update'],
      ['media_links', 'update'],
      ['media_links', 'delete'],
      ['places', 'delete'],
    ])
    expect(await loggedLabels(tree.db)).toEqual(['Plaatsen samengevoegd'])
    await b.undo()
    expect(await treeState(tree.db)).toEqual(before)
  })

  it('merge a place into its own parent, whose children then hang under that parent', async () => {
    await insertRows(tree.db, [['places', [place('top', 'Friesland'), place('a', 'Wonseradeel', 'top'), place('a1', 'Witmarsum', 'a')]]])
    await bus().execute(mergePlaces, { fromId: 'a', intoId: 'top' })
    expect(await parentOf('a1')).toBe('top')
  })

  it('refuse a place deep below the merged one, beyond any short walk', async () => {
    await insertRows(tree.db, [['places', chain(40)]])
    await expect(bus().execute(mergePlaces, { fromId: 'c1', intoId: 'c39' })).rejects.toThrow('cannot merge a place into one of its own sub-places')
  })

  it.each([
    ['a fact', [['persons', [{ id: 'p1' }]], ['facts', [fact('f1', 'x')]]]],
    ['a sub-place', [['places', [place('x1', 'Wijk', 'x')]]]],
    ['an institution', [['institutions', [{ id: 'i1', name: 'Kerk', place_id: 'x' }]]]],
  ] as const)('refuse to delete a place still used by %s', async (_case, uses) => {
    await insertRows(tree.db, [['places', [place('x', 'Dorp')]], ...(uses as unknown as [string, Row[]][])])
    await expect(bus().execute(deletePlace, { id: 'x' })).rejects.toThrow('place is still in use; merge it instead')
  })

  it('delete an unused place with what hangs on it, and undo brings both back', async () => {
    await insertRows(tree.db, [
      ['places', [place('x', 'Dorp')]],
      ['notes', [{ id: 'n1', target_type: 'place', target_id: 'x', text: 'verdwenen dorp' }]],
    ])
    const b = bus()
    const before = await treeState(tree.db)
    await b.execute(deletePlace, { id: 'x', name: 'Dorp' })
    expect(await loggedOps(tree.db)).toEqual([
      ['notes', 'delete'],
      ['places', 'delete'],
    ])
    expect(await loggedLabels(tree.db)).toEqual(['Plaats verwijderd: Dorp'])
    await expect(b.execute(deletePlace, { id: 'x' })).rejects.toThrow('delete: places x does not exist')
    await b.undo()
    expect(await treeState(tree.db)).toEqual(before)
  })
})

describe('place queries', () => {
  it('build paths of at most 13 names, bounded also on a stored cycle', async () => {
    await insertRows(tree.db, [['places', [...chain(17), place('loop1', 'Lus1'), place('loop2', 'Lus2', 'loop1')]]])
    // Written past every command, as a damaged file might hold it.
    await tree.db.executeBatch([{ sql: "UPDATE places SET parent_id = 'loop2' WHERE id = 'loop1'" }])
    const paths = await placePaths(tree.db, ['c16', 'c0', 'loop1', 'gone'])
    expect(paths.get('c16')).toBe(Array.from({ length: 13 }, (_, i) => `N${16 - i}`).join(', '))
    expect(paths.get('c0')).toBe('N0')
    expect(paths.get('loop1')!.split(', ')).toHaveLength(13)
    expect(paths.has('gone')).toBe(false)
    expect(await placePaths(tree.db, [])).toEqual(new Map())
    const listed = await listPlaces(tree.db)
    expect(listed.find((view) => view.id === 'c16')!.path).toBe(paths.get('c16'))
    expect(listed.find((view) => view.id === 'loop1')!.path).toBe(paths.get('loop1'))
  })

  it('search names that hold the text, those beginning with it first, with % and _ taken literally', async () => {
    await insertRows(tree.db, [
      [
        'places',
        [
          place('r', 'Abcoude-Leidse Rijn'),
          place('zh', 'Zuid-Holland'),
          place('l', 'Leiden', 'zh', 'city'),
          place('p', '100% Dorp'),
          place('u', 'Sint_Jacob'),
          place('s', 'Sint Jacob'),
          ...Array.from({ length: 30 }, (_, i) => place(`v${i}`, `Veld ${i}`)),
        ],
      ],
    ])
    expect(await searchPlaces(tree.db, ' lei ')).toEqual([
      { id: 'l', name: 'Leiden', type: 'city', parentId: 'zh', path: 'Leiden, Zuid-Holland' },
      { id: 'r', name: 'Abcoude-Leidse Rijn', type: null, parentId: null, path: 'Abcoude-Leidse Rijn' },
    ])
    expect((await searchPlaces(tree.db, '%')).map((hit) => hit.id)).toEqual(['p'])
    expect((await searchPlaces(tree.db, 't_j')).map((hit) => hit.id)).toEqual(['u'])
    expect(await searchPlaces(tree.db, 'veld')).toHaveLength(20)
    expect((await searchPlaces(tree.db, '', 3)).map((hit) => hit.name)).toEqual(['100% Dorp', 'Abcoude-Leidse Rijn', 'Leiden'])
  })

  it('split a place into city, province and country', async () => {
    await insertRows(tree.db, [['places', [place('nl', 'Nederland'), place('zh', 'Zuid-Holland', 'nl'), place('l', 'Leiden', 'zh', 'city')]]])
    expect(await placeCityProvinceCountry(tree.db, 'l')).toEqual({ city: 'Leiden', province: 'Zuid-Holland', country: 'Nederland' })
    expect(await placeCityProvinceCountry(tree.db, 'gone')).toEqual({ city: null, province: null, country: null })
  })

  it('list 40,000 places by name with their paths and fact counts', async () => {
    const statements: Statement[] = []
    // Names run against the order of insertion, and their case varies.
    const name = (i: number) => `${i % 2 ? 'plaats' : 'Plaats'} ${String(39_999 - i).padStart(5, '0')}`
    for (let i = 0; i < 40_000; i++) statements.push(insertStatement('places', place(`x${i}`, name(i), i === 0 ? null : 'x0')))
    for (let start = 0; start < statements.length; start += 5_000) await tree.db.executeBatch(statements.slice(start, start + 5_000))
    await insertRows(tree.db, [['persons', [{ id: 'p1' }]], ['facts', [fact('f1', 'x39992'), fact('f2', 'x39992')]]])
    const listed = await listPlaces(tree.db)
    expect(listed).toHaveLength(40_000)
    expect(listed.slice(0, 3).map((view) => view.name)).toEqual(['plaats 00000', 'Plaats 00001', 'plaats 00002'])
    expect(listed[7]).toMatchObject({ id: 'x39992', path: 'Plaats 00007, Plaats 39999', factCount: 2, latitude: null })
    const paths = await placePaths(
      tree.db,
      listed.map((view) => view.id),
    )
    expect(paths.size).toBe(40_000)
  })
})
