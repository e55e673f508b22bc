// Member lists can be long: every read here goes in parts SQLite can bind, and rows
// read whole are written without a read per row.
import { queryByIds } from '@/tree/idChunks'
import type { Row } from '@/tree/sql'
import type { CommandTx } from '@/versions/CommandTx'

/** The given ids once each, in their first order. */
export function distinct(ids: readonly string[]): string[] {
  return [...new Set(ids)]
}

/** The member rows of the group among the given persons. */
export function memberRowsAmong(tx: CommandTx, groupId: string, personIds: readonly string[]): Promise<Row[]> {
  return queryByIds(tx, personIds, (list) => `SELECT * FROM group_members WHERE group_id = ? AND person_id IN (${list})`, [groupId])
}

/** Refuses the first id that is no person of the tree. */
export async function assertPersonsExist(tx: CommandTx, personIds: readonly string[]): Promise<void> {
  const found = await queryByIds<{ id: string }>(tx, personIds, (list) => `SELECT id FROM persons WHERE id IN (${list})`)
  const known = new Set(found.map((row) => row.id))
  const missing = personIds.find((id) => !known.has(id))
  if (missing !== undefined) throw new Error(`person ${missing} does not exist`)
}

/** Refuses a group that does not exist. */
export async function assertGroupExists(tx: CommandTx, groupId: string): Promise<void> {
  if (!(await tx.get('groups', groupId))) throw new Error(`group ${groupId} does not exist`)
}

/** Inserts a member row for each given person not yet in the group; gives how many. */
export async function addMemberRows(tx: CommandTx, groupId: string, personIds: readonly string[]): Promise<number> {
  const wanted = distinct(personIds)
  await assertPersonsExist(tx, wanted)
  const present = new Set((await memberRowsAmong(tx, groupId, wanted)).map((row) => row.person_id))
  const added = wanted.filter((id) => !present.has(id))
  for (const personId of added) tx.insert('group_members', { group_id: groupId, person_id: personId })
  return added.length
}
