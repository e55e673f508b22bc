// The routines every family command shares: the descendants of a person (the cycle
// guard), the next child number of a family, the relationship joining two persons,
// and the removal of one parent link with what hangs on it.
import { queryByIds } from '@/tree/idChunks'
import type { CommandTx } from '@/versions/CommandTx'
import { removeCitations, removeNotes, rowsHangingOn } from '../dependants'

/** Rows hanging on a parent link are filed under this target type. */
export const parentLinkTargetType = 'parent_child'

export interface DescendantWalk {
  /** Stop as soon as this id turns up. */
  until?: string
  /** Read at most this many generations down. */
  maxGenerations?: number
}

/**
 * The ids of all descendants of the person, one read per generation. Every id is
 * walked once, so the walk ends even where stored links already run in a circle.
 */
export async function descendantIds(tx: Pick<CommandTx, 'query'>, personId: string, walk: DescendantWalk = {}): Promise<Set<string>> {
  const found = new Set<string>()
  let frontier = [personId]
  for (let generation = 0; frontier.length > 0 && generation < (walk.maxGenerations ?? Infinity); generation++) {
    const children = await queryByIds<{ child_id: string }>(tx, frontier, (list) => `SELECT child_id FROM parent_child WHERE parent_id IN (${list})`)
    const next: string[] = []
    for (const { child_id: id } of children) {
      if (found.has(id)) continue
      found.add(id)
      next.push(id)
      if (id === walk.until) return found
    }
    frontier = next
  }
  return found
}

/** The number a child gets at the end of the family of the relationship, or of the parent alone. */
export async function nextChildOrder(tx: CommandTx, parentId: string, relationshipId: string | null): Promise<number> {
  const [row] =
    relationshipId === null
      ? await tx.query<{ n: number }>('SELECT COALESCE(MAX(child_order) + 1, 0) AS n FROM parent_child WHERE parent_id = ? AND relationship_id IS NULL', [parentId])
      : await tx.query<{ n: number }>('SELECT COALESCE(MAX(child_order) + 1, 0) AS n FROM parent_child WHERE relationship_id = ?', [relationshipId])
  return Number(row?.n ?? 0)
}

/** The first relationship (by position, then age) whose partners are the two persons. */
export async function relationshipBetween(tx: CommandTx, a: string, b: string): Promise<string | null> {
  const [row] = await tx.query<{ id: string }>(
    'SELECT id FROM relationships WHERE (person1_id = ? AND person2_id = ?) OR (person1_id = ? AND person2_id = ?) ORDER BY sort_order, created_at LIMIT 1',
    [a, b, b, a],
  )
  return row?.id ?? null
}

/** The next position among all relationships of the person, in either place. */
export async function nextRelationshipOrder(tx: CommandTx, personId: string): Promise<number> {
  const [row] = await tx.query<{ n: number }>('SELECT COALESCE(MAX(sort_order) + 1, 0) AS n FROM relationships WHERE person1_id = ? OR person2_id = ?', [
    personId,
    personId,
  ])
  return Number(row?.n ?? 0)
}

/**
 * Removes one parent link after its citations and notes; the child's other link in
 * the same relationship leaves it, as that couple are no longer both its parents.
 */
export async function removeParentLink(tx: CommandTx, linkId: string): Promise<void> {
  const link = await tx.get('parent_child', linkId)
  if (!link) throw new Error(`delete: parent_child ${linkId} does not exist`)
  if (link.relationship_id != null) {
    const partners = await tx.query('SELECT * FROM parent_child WHERE child_id = ? AND relationship_id = ? AND id <> ?', [
      link.child_id,
      link.relationship_id,
      linkId,
    ])
    tx.updateRead('parent_child', partners, { relationship_id: null })
  }
  await removeParentLinkDependants(tx, [linkId])
  await tx.delete('parent_child', linkId)
}

/** The citations and then the notes of the parent links. */
export async function removeParentLinkDependants(tx: CommandTx, linkIds: readonly string[]): Promise<void> {
  const [citations, notes] = await Promise.all([
    rowsHangingOn(tx, 'citations', parentLinkTargetType, linkIds),
    rowsHangingOn(tx, 'notes', parentLinkTargetType, linkIds),
  ])
  await removeCitations(tx, citations)
  await removeNotes(tx, notes)
}

/** Refuses a child who would become their own parent or ancestor. */
export async function assertNoCycle(tx: CommandTx, childId: string, parentId: string, cycleText: string): Promise<void> {
  if (childId === parentId) throw new Error('a person cannot be their own parent')
  if ((await descendantIds(tx, childId, { until: parentId })).has(parentId)) throw new Error(cycleText)
}
