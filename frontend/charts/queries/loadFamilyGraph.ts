// The family around one person as a small in-memory graph, read in three queries
// whatever its size; every chart starts from it.
import type { TreeDb } from '@/tree/TreeDb'
import { loadAncestorLinkRows } from './parentRows'

export type ParentPair = [father: string | null, mother: string | null]

/** A map holds an entry only for persons whose relatives were looked up and found. */
export interface FamilyGraph {
  parents: Map<string, ParentPair>
  /** A parent's children in display order, without duplicates. */
  children: Map<string, string[]>
  /** A person's partners in display order, without duplicates. */
  spouses: Map<string, string[]>
}

export interface FamilyGraphReach {
  up: number
  down: number
  /** Partners are read unless this is false. */
  spouses?: boolean
}

type Db = Pick<TreeDb, 'query'>

/**
 * A woman goes to the mother's slot and a man to the father's; anyone else, or one
 * whose slot is taken, to the first free slot. A third parent is dropped.
 */
export function placeParent(pair: ParentPair, parentId: string, sex: string): boolean {
  const wanted = sex === 'F' ? 1 : sex === 'M' ? 0 : null
  const slot = wanted !== null && pair[wanted] === null ? wanted : pair.indexOf(null)
  if (slot < 0) return false
  pair[slot] = parentId
  return true
}

function appendOnce(map: Map<string, string[]>, key: string, value: string): void {
  const list = map.get(key)
  if (!list) map.set(key, [value])
  else if (!list.includes(value)) list.push(value)
}

function groupedBy<T>(rows: readonly T[], key: (row: T) => string): Map<string, T[]> {
  const groups = new Map<string, T[]>()
  for (const row of rows) {
    const group = groups.get(key(row))
    if (group) group.push(row)
    else groups.set(key(row), [row])
  }
  return groups
}

// The links are read in one go; the walk then takes each person's parents once, so
// pedigree collapse and links in a circle cost no more than the number of ancestors.
async function loadAncestors(db: Db, rootId: string, up: number, graph: FamilyGraph): Promise<void> {
  if (up <= 0) return
  const parentsOf = groupedBy(await loadAncestorLinkRows(db, rootId, up), (row) => row.child_id)
  const looked = new Set<string>()
  let frontier = [rootId]
  for (let round = 0; round < up && frontier.length > 0; round++) {
    for (const id of frontier) looked.add(id)
    const next = new Set<string>()
    for (const row of frontier.flatMap((id) => parentsOf.get(id) ?? [])) {
      const pair = graph.parents.get(row.child_id) ?? [null, null]
      if (!placeParent(pair, row.parent_id, row.sex)) continue
      graph.parents.set(row.child_id, pair)
      if (!looked.has(row.parent_id)) next.add(row.parent_id)
    }
    frontier = [...next]
  }
}

/** Everyone at most the bound number of links of any kind below the root, the root included. */
const descendantsWithin =
  'WITH RECURSIVE reached(id, depth) AS (SELECT ?, 0 UNION' +
  ' SELECT pc.child_id, r.depth + 1 FROM reached r JOIN parent_child pc ON pc.parent_id = r.id WHERE r.depth < ?) '

/** Fills the children lists; gives everyone reached, the root included. */
async function loadDescendants(db: Db, rootId: string, down: number, graph: FamilyGraph): Promise<Set<string>> {
  const rows =
    down <= 0
      ? []
      : await db.query<{ parent_id: string; child_id: string }>(
          descendantsWithin +
            "SELECT pc.parent_id, pc.child_id FROM parent_child pc LEFT JOIN facts b ON b.owner_type = 'person' AND b.owner_id = pc.child_id AND b.type = 'BIRT' " +
            'WHERE pc.parent_id IN (SELECT id FROM reached) ORDER BY pc.parent_id, pc.child_order, b.sort_date, pc.id',
          [rootId, down - 1],
        )
  const childrenOf = groupedBy(rows, (row) => row.parent_id)
  const visited = new Set([rootId])
  let frontier = [rootId]
  for (let round = 0; round < down && frontier.length > 0; round++) {
    const next: string[] = []
    for (const { parent_id: parentId, child_id: childId } of frontier.flatMap((id) => childrenOf.get(id) ?? [])) {
      appendOnce(graph.children, parentId, childId)
      if (visited.has(childId)) continue
      visited.add(childId)
      next.push(childId)
    }
    frontier = next
  }
  return visited
}

type PartnerRow = { person1_id: string | null; person2_id: string | null }

/** The relationships of everyone `down` links below the root: the persons `loadDescendants` reaches. */
function loadPartnerRows(db: Db, rootId: string, down: number): Promise<PartnerRow[]> {
  return db.query<PartnerRow>(
    descendantsWithin +
      'SELECT r.person1_id, r.person2_id FROM relationships r WHERE r.person1_id IN (SELECT id FROM reached) OR r.person2_id IN (SELECT id FROM reached) ORDER BY r.sort_order, r.id',
    [rootId, Math.max(0, down)],
  )
}

function addPartners(graph: FamilyGraph, reached: ReadonlySet<string>, rows: readonly PartnerRow[]): void {
  for (const { person1_id: one, person2_id: two } of rows) {
    if (!one || !two) continue
    if (reached.has(one)) appendOnce(graph.spouses, one, two)
    if (reached.has(two)) appendOnce(graph.spouses, two, one)
  }
}

/** Everyone the graph holds, the root included: at least every person a chart of it draws. */
export function graphPersonIds(graph: FamilyGraph, rootId: string): Set<string> {
  const ids = new Set([rootId])
  for (const [child, pair] of graph.parents) for (const id of [child, ...pair]) if (id !== null) ids.add(id)
  for (const links of [graph.children, graph.spouses]) for (const [id, others] of links) for (const one of [id, ...others]) ids.add(one)
  return ids
}

/**
 * Ancestors `up` generations (biological and unknown links only), descendants `down`
 * generations (every kind of link), and the partners of the root and its descendants.
 */
export async function loadFamilyGraph(db: Db, rootId: string, reach: FamilyGraphReach): Promise<FamilyGraph> {
  const graph: FamilyGraph = { parents: new Map(), children: new Map(), spouses: new Map() }
  const [reached, partnerRows] = await Promise.all([
    loadDescendants(db, rootId, reach.down, graph),
    reach.spouses !== false ? loadPartnerRows(db, rootId, reach.down) : [],
    loadAncestors(db, rootId, reach.up, graph),
  ])
  addPartners(graph, reached, partnerRows)
  return graph
}

/**
 * The person's ancestors, children and partners, with the partner's ancestors and
 * children added where the person's graph has no entry for them.
 */
export async function loadButterflyGraph(db: Db, personId: string, partnerId: string | null, up: number): Promise<FamilyGraph> {
  const graph = await loadFamilyGraph(db, personId, { up, down: 1 })
  if (partnerId === null) return graph
  const other = await loadFamilyGraph(db, partnerId, { up, down: 1, spouses: false })
  for (const [id, pair] of other.parents) if (!graph.parents.has(id)) graph.parents.set(id, pair)
  for (const [id, children] of other.children) if (!graph.children.has(id)) graph.children.set(id, children)
  return graph
}
