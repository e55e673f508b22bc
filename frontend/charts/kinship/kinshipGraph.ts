// The part of the family graph a kinship question needs, read from the tree as the
// question goes: each person's parents, children and partners are read at most once,
// a generation (or a set of persons) per query, so parent links in a circle and
// pedigree collapse cost no more than the persons they reach, and a question about
// two persons never reads the whole tree.
import { chunked, placeholderList, queryByIds } from '@/tree/idChunks'
import type { TreeDb } from '@/tree/TreeDb'

type Db = Pick<TreeDb, 'query'>

export type KinshipSex = 'M' | 'F' | 'U'

/**
 * What is known of the graph: entries only for persons whose relatives were read.
 * Lists hold each id once, in the order of the rows in the database.
 */
export interface KinshipGraph {
  sex: Map<string, KinshipSex>
  /** Child → parents, through every kind of parent link. */
  parents: Map<string, string[]>
  /** Parent → children, through every kind of parent link. */
  children: Map<string, string[]>
  /** Person → partners, from every relationship with both persons set. */
  partners: Map<string, string[]>
}

/** The depth to which a relationship looks for a common ancestor. */
export const ancestorDepthLimit = 30

const sexOf = (value: unknown): KinshipSex => (value === 'M' || value === 'F' ? value : 'U')

export function emptyKinshipGraph(): KinshipGraph {
  return { sex: new Map(), parents: new Map(), children: new Map(), partners: new Map() }
}

function appendOnce(map: Map<string, string[]>, key: string, value: string): void {
  const list = map.get(key)
  if (!list) map.set(key, [value])
  else if (!list.includes(value)) list.push(value)
}

type LinkRow = { from_id: string; to_id: string; sex: string | null }

/** Reads into one graph on demand; what it has read once it never reads again. */
export class KinshipReader {
  readonly graph = emptyKinshipGraph()
  private readonly parentsRead = new Set<string>()
  private readonly childrenRead = new Set<string>()
  private readonly partnersRead = new Set<string>()

  constructor(private readonly db: Db) {}

  private async readLinks(ids: readonly string[], read: Set<string>, into: Map<string, string[]>, from: 'child_id' | 'parent_id'): Promise<void> {
    const wanted = [...new Set(ids)].filter((id) => !read.has(id))
    for (const id of wanted) read.add(id)
    if (wanted.length === 0) return
    const to = from === 'child_id' ? 'parent_id' : 'child_id'
    const rows = await queryByIds<LinkRow>(
      this.db,
      wanted,
      (list) => `SELECT pc.${from} AS from_id, pc.${to} AS to_id, p.sex FROM parent_child pc LEFT JOIN persons p ON p.id = pc.${to} WHERE pc.${from} IN (${list}) ORDER BY pc.rowid`,
    )
    for (const row of rows) {
      appendOnce(into, row.from_id, row.to_id)
      if (!this.graph.sex.has(row.to_id)) this.graph.sex.set(row.to_id, sexOf(row.sex))
    }
  }

  /** The parents of the persons, `depth` generations up, one query per generation at most. */
  async ancestors(ids: readonly string[], depth = ancestorDepthLimit): Promise<void> {
    const walked = new Set(ids)
    let frontier = [...walked]
    for (let step = 0; step < depth && frontier.length > 0; step++) {
      await this.readLinks(frontier, this.parentsRead, this.graph.parents, 'child_id')
      const next: string[] = []
      for (const id of frontier) {
        for (const parent of this.graph.parents.get(id) ?? []) {
          if (walked.has(parent)) continue
          walked.add(parent)
          next.push(parent)
        }
      }
      frontier = next
    }
  }

  async children(ids: readonly string[]): Promise<void> {
    await this.readLinks(ids, this.childrenRead, this.graph.children, 'parent_id')
  }

  async partners(ids: readonly string[]): Promise<void> {
    const wanted = [...new Set(ids)].filter((id) => !this.partnersRead.has(id))
    for (const id of wanted) this.partnersRead.add(id)
    // Each part is bound twice.
    for (const part of chunked(wanted, 400)) {
      const list = placeholderList(part.length)
      const inPart = new Set(part)
      const rows = await this.db.query<{ one: string; two: string; one_sex: string | null; two_sex: string | null }>(
        'SELECT r.person1_id AS one, r.person2_id AS two, p1.sex AS one_sex, p2.sex AS two_sex FROM relationships r ' +
          'LEFT JOIN persons p1 ON p1.id = r.person1_id LEFT JOIN persons p2 ON p2.id = r.person2_id ' +
          `WHERE r.person1_id IS NOT NULL AND r.person2_id IS NOT NULL AND (r.person1_id IN (${list}) OR r.person2_id IN (${list})) ORDER BY r.rowid`,
        [...part, ...part],
      )
      for (const row of rows) {
        if (inPart.has(row.one)) appendOnce(this.graph.partners, row.one, row.two)
        if (inPart.has(row.two)) appendOnce(this.graph.partners, row.two, row.one)
        if (!this.graph.sex.has(row.one)) this.graph.sex.set(row.one, sexOf(row.one_sex))
        if (!this.graph.sex.has(row.two)) this.graph.sex.set(row.two, sexOf(row.two_sex))
      }
    }
  }

  async sexes(ids: readonly string[]): Promise<void> {
    const wanted = [...new Set(ids)].filter((id) => !this.graph.sex.has(id))
    const rows = await queryByIds<{ id: string; sex: string | null }>(this.db, wanted, (list) => `SELECT id, sex FROM persons WHERE id IN (${list})`)
    for (const row of rows) this.graph.sex.set(row.id, sexOf(row.sex))
  }
}
