// What a set of commands changed that the reference person's kin can follow, read
// from the change log, and the kinship brought up to date from it.
import { queryByIds } from '@/tree/idChunks'
import { parseRowKey } from '@/tree/rowKeys'
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { descendantIds, updateDescendantDepths } from './descendants'
import { kekuleNumbers } from './kekule'
import type { ReferenceKinship } from './referenceKinship'

type Db = Pick<TreeDb, 'query'>

export interface KinshipChanges {
  /** Something nothing here can follow (an import, the reference person, a command without log rows): compute anew. */
  broad: boolean
  /** The children of the parent links written, before and after. */
  children: Set<string>
  /** The persons whose rows were written (a sex, a person added or removed). */
  persons: Set<string>
  /** Persons deleted: the kinship is computed anew when one of them was kin, whatever went with them. */
  removed: Set<string>
}

type ChangeRow = { command_id: string; table_name: string; op: string; row_id: string; before_json: string | null; after_json: string | null }

function image(json: string | null): Row {
  return json ? (JSON.parse(json) as Row) : {}
}

export async function readKinshipChanges(db: Db, commandIds: readonly string[]): Promise<KinshipChanges> {
  const wanted = [...new Set(commandIds)]
  const logged = await queryByIds<{ command_id: string; meta: number }>(
    db,
    wanted,
    (list) => `SELECT command_id, MAX(table_name = 'meta') AS meta FROM changes WHERE command_id IN (${list}) GROUP BY command_id`,
  )
  const changes: KinshipChanges = { broad: logged.length < wanted.length || logged.some((row) => row.meta === 1), children: new Set(), persons: new Set(), removed: new Set() }
  if (changes.broad) return changes
  const rows = await queryByIds<ChangeRow>(
    db,
    wanted,
    (list) => `SELECT command_id, table_name, op, row_id, before_json, after_json FROM changes WHERE command_id IN (${list}) AND table_name IN ('parent_child', 'persons')`,
  )
  const linkIds = new Set<string>()
  for (const row of rows) {
    const [id] = parseRowKey(row.table_name, row.row_id).map(String)
    if (row.table_name === 'persons') {
      changes.persons.add(id)
      if (row.op === 'delete') changes.removed.add(id)
      continue
    }
    linkIds.add(id)
    for (const written of [image(row.before_json), image(row.after_json)]) if (typeof written.child_id === 'string') changes.children.add(written.child_id)
  }
  // An update's images hold only the columns it changed: the child stands in the stored row.
  const stored = await queryByIds<{ child_id: string }>(db, [...linkIds], (list) => `SELECT child_id FROM parent_child WHERE id IN (${list})`)
  for (const { child_id: child } of stored) changes.children.add(child)
  return changes
}

/** True when the change can alter a Kekule number: it touches an ancestor line or a parent of an ancestor. */
async function touchesAncestors(db: Db, kekule: ReadonlyMap<string, number[]>, changes: KinshipChanges): Promise<boolean> {
  if ([...changes.children, ...changes.persons].some((id) => kekule.has(id))) return true
  if (changes.persons.size === 0) return false
  // A parent's sex decides who is father and who mother.
  const children = await queryByIds<{ child_id: string }>(db, [...changes.persons], (list) => `SELECT child_id FROM parent_child WHERE parent_id IN (${list})`)
  return children.some(({ child_id: child }) => kekule.has(child))
}

/**
 * The kinship after the changes, or null when they are too broad to follow. Kekule
 * numbers are walked again only when an ancestor line changed; the descendants are
 * updated below the changed links only.
 */
export async function updateReferenceKinship(db: Db, current: ReferenceKinship, changes: KinshipChanges): Promise<ReferenceKinship | null> {
  const { referenceId } = current
  if (changes.broad || [...changes.removed].some((id) => id === referenceId || current.descendants.has(id) || current.kekule.has(id))) return null
  const [ancestors, descendantDepths] = await Promise.all([
    touchesAncestors(db, current.kekule, changes).then((touched) => (touched ? kekuleNumbers(db, referenceId) : null)),
    updateDescendantDepths(db, referenceId, current.descendantDepths, [...changes.children, ...changes.persons]),
  ])
  return {
    referenceId,
    kekule: ancestors?.kekule ?? current.kekule,
    ancestorGenerations: ancestors?.generations ?? current.ancestorGenerations,
    descendants: descendantIds(descendantDepths),
    descendantDepths,
  }
}
