import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import type { PersonQuery } from '@/records/personQueries/personQuery'
import { personRow } from '@/tree/testing/backendTrees'
import { insertStatement } from '@/tree/statements'
import { changeRows, treeState, useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { addGroupMembers, createGroup, deleteGroup, removeGroupMembers, setGroupPrivacy, updateGroup } from './commands'
import { groupMemberIds } from './queries/groupMemberIds'
import { listGroupNames, listGroups } from './queries/listGroups'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const women: PersonQuery = { match: 'all', conditions: [{ field: 'sex', op: 'eq', value: 'F' }] }

/** Persons p0 … p(n-1), straight through the handle; every third one a woman. */
async function persons(count: number, from = 0) {
  const ids = Array.from({ length: count }, (_, i) => `p${from + i}`)
  await tree.db.executeBatch(ids.map((id, i) => insertStatement('persons', { ...personRow(id), sex: (from + i) % 3 === 0 ? 'F' : 'M' })))
  return ids
}

const labels = async () => [...new Set((await changeRows(tree.db)).map((row) => row.command_label))]
const members = async (groupId: string) => (await groupMemberIds(tree.db, groupId)).sort()

describe('manual groups', () => {
  it('are created with their distinct members, a blank name becoming "Groep"', async () => {
    await persons(3)
    const { result: id } = await tree.bus.execute(createGroup, { name: '   ', color: '#c00', members: ['p2', 'p0', 'p2'] })
    expect(await listGroups(tree.db)).toEqual([{ id, name: 'Groep', kind: 'manual', query: null, color: '#c00', count: 2 }])
    expect(await members(id)).toEqual(['p0', 'p2'])
    expect(await labels()).toEqual(['Groep aangemaakt:    '])
  })

  it('skip members already present but count every given id in the label', async () => {
    await persons(4)
    const { result: id } = await tree.bus.execute(createGroup, { name: 'Friezen', members: ['p0'] })
    const { result: added } = await tree.bus.execute(addGroupMembers, { groupId: id, personIds: ['p1', 'p0', 'p2'] })
    expect(added).toBe(2)
    expect((await labels()).at(-1)).toBe('3 personen aan groep toegevoegd')
    expect(await members(id)).toEqual(['p0', 'p1', 'p2'])
  })

  it('refuse the whole removal when one given person is no member', async () => {
    await persons(4)
    const { result: id } = await tree.bus.execute(createGroup, { name: 'Friezen', members: ['p0', 'p1'] })
    const before = await treeState(tree.db)
    await expect(tree.bus.execute(removeGroupMembers, { groupId: id, personIds: ['p0', 'p3'] })).rejects.toThrow(
      `delete: group_members ["${id}","p3"] does not exist`,
    )
    expect(await treeState(tree.db)).toEqual(before)
    await tree.bus.execute(removeGroupMembers, { groupId: id, personIds: ['p1', 'p1'] })
    expect((await labels()).at(-1)).toBe('2 personen uit groep gehaald')
    expect(await members(id)).toEqual(['p0'])
  })

  it('refuse unknown persons and unknown groups and write nothing', async () => {
    await persons(2)
    const { result: id } = await tree.bus.execute(createGroup, { name: 'Friezen' })
    const before = await treeState(tree.db)
    await expect(tree.bus.execute(addGroupMembers, { groupId: id, personIds: ['p1', 'gone'] })).rejects.toThrow('person gone does not exist')
    await expect(tree.bus.execute(addGroupMembers, { groupId: 'gone', personIds: ['p1'] })).rejects.toThrow('group gone does not exist')
    await expect(tree.bus.execute(createGroup, { name: 'X', members: ['gone'] })).rejects.toThrow('person gone does not exist')
    await expect(tree.bus.execute(updateGroup, { id: 'gone', name: 'X' })).rejects.toThrow('update: groups gone does not exist')
    await expect(tree.bus.execute(deleteGroup, { id: 'gone' })).rejects.toThrow('delete: groups gone does not exist')
    expect(await treeState(tree.db)).toEqual(before)
  })

  it('are deleted with their member rows first, and one undo restores the tree exactly', async () => {
    await persons(2)
    const { result: id } = await tree.bus.execute(createGroup, { name: 'Friezen', members: ['p0', 'p1'] })
    const before = await treeState(tree.db)
    await tree.bus.execute(deleteGroup, { id })
    expect((await changeRows(tree.db)).slice(-3).map((row) => [row.table_name, row.op, row.command_label])).toEqual([
      ['group_members', 'delete', 'Groep verwijderd'],
      ['group_members', 'delete', 'Groep verwijderd'],
      ['groups', 'delete', 'Groep verwijderd'],
    ])
    expect(await listGroups(tree.db)).toEqual([])
    await tree.bus.undo()
    expect(await treeState(tree.db)).toEqual(before)
  })

  it('lose a person whose row is deleted, through the foreign key', async () => {
    await persons(2)
    const { result: id } = await tree.bus.execute(createGroup, { name: 'Friezen', members: ['p0', 'p1'] })
    await tree.db.executeBatch([{ sql: "DELETE FROM persons WHERE id = 'p1'" }])
    expect(await members(id)).toEqual(['p0'])
  })

  it('are renamed and recoloured, never changing kind, and listed by name', async () => {
    const { result: a } = await tree.bus.execute(createGroup, { name: 'beta' })
    const { result: b } = await tree.bus.execute(createGroup, { name: 'Alfa', kind: 'query', query: women })
    await tree.bus.execute(updateGroup, { id: a, name: ' Gamma ', color: null })
    await tree.bus.execute(updateGroup, { id: a, color: 'blue' })
    expect((await labels()).slice(-2)).toEqual(['Groep gewijzigd:  Gamma ', 'Groep gewijzigd'])
    expect((await listGroups(tree.db)).map((group) => [group.name, group.kind, group.color])).toEqual([
      ['Alfa', 'query', null],
      ['Gamma', 'manual', 'blue'],
    ])
    await tree.bus.execute(updateGroup, { id: b, name: 'zeta' })
    expect((await listGroupNames(tree.db)).map((group) => group.name)).toEqual(['Gamma', 'zeta'])
    expect(await groupMemberIds(tree.db, 'gone')).toEqual([])
  })
})

describe('query groups', () => {
  it('count and list the persons the query finds now, ignoring member rows', async () => {
    await persons(6)
    const { result: id } = await tree.bus.execute(createGroup, { name: 'Vrouwen', kind: 'query', query: women, members: ['p1'] })
    expect(await listGroups(tree.db)).toEqual([{ id, name: 'Vrouwen', kind: 'query', query: women, color: null, count: 2 }])
    await persons(1, 6)
    expect((await listGroups(tree.db))[0].count).toBe(3)
    expect(await members(id)).toEqual(['p0', 'p3', 'p6'])
  })

  it('set privacy on the persons found at that moment, answering their number, and undo exactly', async () => {
    await persons(6)
    await tree.db.executeBatch([{ sql: "UPDATE persons SET privacy = 'private' WHERE id = 'p3'" }])
    const { result: id } = await tree.bus.execute(createGroup, { name: 'Vrouwen', kind: 'query', query: women })
    const before = await treeState(tree.db)
    const { result, changeCount } = await tree.bus.execute(setGroupPrivacy, { groupId: id, privacy: 'private' })
    expect([result, changeCount]).toEqual([2, 1])
    expect((await labels()).at(-1)).toBe('Privacy van groep op private gezet')
    expect(await tree.db.query("SELECT id FROM persons WHERE privacy = 'private' ORDER BY id")).toEqual([{ id: 'p0' }, { id: 'p3' }])
    await tree.bus.undo()
    expect(await treeState(tree.db)).toEqual(before)
    await expect(tree.bus.execute(setGroupPrivacy, { groupId: id, privacy: 'secret' as 'auto' })).rejects.toThrow('unknown privacy: secret')
  })

  it('refuse to store a query that does not pass the check, and write nothing', async () => {
    const { result: id } = await tree.bus.execute(createGroup, { name: 'Vrouwen', kind: 'query', query: women })
    const before = await treeState(tree.db)
    const shoes = { match: 'all' as const, conditions: [{ field: 'shoeSize', op: 'eq', value: 42 }] }
    await expect(tree.bus.execute(createGroup, { name: 'Vreemd', kind: 'query', query: shoes })).rejects.toThrow('invalid query: condition 1: unknown field "shoeSize"')
    await expect(tree.bus.execute(updateGroup, { id, query: { match: 'all', conditions: [{ field: 'surname', op: 'eq', value: ' ' }] } })).rejects.toThrow(
      'invalid query: condition 1: wrong value for surname',
    )
    expect(await treeState(tree.db)).toEqual(before)
  })

  it('run nothing for a stored query with an unknown field, and say why', async () => {
    await persons(3)
    const broken = { match: 'all', conditions: [{ field: 'sex', op: 'eq', value: 'F' }, { field: "1) OR (1", op: 'eq', value: 'x' }] }
    await tree.db.executeBatch([
      insertStatement('groups', { id: 'synced', name: 'Van de hub', kind: 'query', query_json: JSON.stringify(broken), created_at: '2026-01-01T00:00:00.000Z' }),
      insertStatement('groups', { id: 'garbled', name: 'Half', kind: 'query', query_json: '{"match": "all", ', created_at: '2026-01-01T00:00:00.000Z' }),
      insertStatement('group_members', { group_id: 'synced', person_id: 'p1' }),
    ])
    const asked: string[] = []
    const recording = { query: (sql: string, params?: never[]) => (asked.push(sql), tree.db.query(sql, params)) } as Pick<typeof tree.db, 'query'>
    await expect(groupMemberIds(recording, 'synced')).rejects.toThrow('invalid query: condition 2: unknown field "1) OR (1"')
    expect(asked).toEqual(['SELECT kind, query_json FROM groups WHERE id = ?'])
    expect(await listGroups(tree.db)).toEqual([
      { id: 'garbled', name: 'Half', kind: 'query', query: null, color: null, count: 0, problems: ['query is not an object'] },
      { id: 'synced', name: 'Van de hub', kind: 'query', query: null, color: null, count: 0, problems: ['condition 2: unknown field "1) OR (1"'] },
    ])
    const before = await treeState(tree.db)
    await expect(tree.bus.execute(setGroupPrivacy, { groupId: 'synced', privacy: 'private' })).rejects.toThrow('invalid query')
    expect(await treeState(tree.db)).toEqual(before)
  })

  it('count 0 and say why when their query names a group whose stored query is broken', async () => {
    await tree.db.executeBatch([
      insertStatement('groups', { id: 'bad', name: 'Kapot', kind: 'query', query_json: '{"match":"all","conditions":[{"field":"x","op":"eq","value":1}]}', created_at: '2026-01-01T00:00:00.000Z' }),
    ])
    const outer = { match: 'all' as const, conditions: [{ field: 'inGroup', op: 'is', value: 'bad' }] }
    const { result: id } = await tree.bus.execute(createGroup, { name: 'Buiten', kind: 'query', query: outer })
    expect((await listGroups(tree.db)).find((group) => group.id === id)).toEqual({
      id,
      name: 'Buiten',
      kind: 'query',
      query: outer,
      color: null,
      count: 0,
      problems: ['group "Kapot": condition 1: unknown field "x"'],
    })
  })
})

describe('a group of more persons than one statement can bind', () => {
  it('is created, made private and deleted, each undone exactly', async () => {
    const ids = await persons(33_000)
    const start = await treeState(tree.db)
    const { result: id } = await tree.bus.execute(createGroup, { name: 'Allen', members: [...ids].reverse() })
    expect(await listGroups(tree.db)).toMatchObject([{ count: ids.length }])
    const { result } = await tree.bus.execute(setGroupPrivacy, { groupId: id, privacy: 'public' })
    expect(result).toBe(ids.length)
    await tree.bus.execute(removeGroupMembers, { groupId: id, personIds: ids.slice(0, 32_999) })
    expect(await members(id)).toEqual(['p32999'])
    await tree.bus.execute(deleteGroup, { id })
    for (let i = 0; i < 4; i++) await tree.bus.undo()
    expect(await treeState(tree.db)).toEqual(start)
  }, 300_000)
})
