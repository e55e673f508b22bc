// The booklet of a person's ancestors as the tree holds them: one graph read up to the
// generations asked for, the persons named as the tree's report privacy allows.
import { protectedPersonIds, readReportPrivacy } from '@/records/privacy'
import { personSummaries } from '@/records/persons/queries'
import type { TreeDb } from '@/tree/TreeDb'
import { yearsBetween } from '../cards/cardText'
import { loadFamilyGraph } from '../queries/loadFamilyGraph'
import { paginatePedigreeBooklet, type Booklet, type BookletPerson } from './paginate'

type Db = Pick<TreeDb, 'query'>

export interface BookletLoadOptions {
  /** 5 when not given; kept within 1 … 40. */
  generations?: number
  now?: Date
  /** What a protected and a shielded person are called. */
  labels: { private: string; shielded: string }
  perPage?: number
}

export const defaultBookletGenerations = 5

/** Names and years of the persons, hidden as the report privacy says. */
async function bookletPeople(db: Db, ids: readonly string[], options: BookletLoadOptions): Promise<Map<string, BookletPerson>> {
  const privacy = await readReportPrivacy(db)
  const [summaries, protectedIds] = await Promise.all([
    personSummaries(db, ids),
    privacy.enabled ? protectedPersonIds(db, { now: options.now }) : Promise.resolve(new Set<string>()),
  ])
  const people = new Map<string, BookletPerson>()
  for (const [id, summary] of summaries) {
    const hidden = protectedIds.has(id) ? privacy.display : 'none'
    if (summary.shielded) people.set(id, { name: options.labels.shielded })
    else if (hidden === 'omit' || hidden === 'label') people.set(id, { name: options.labels.private })
    else if (hidden === 'name') people.set(id, { name: summary.displayName || '?' })
    else people.set(id, { name: summary.displayName || '?', years: yearsBetween(summary.birth, summary.death) })
  }
  return people
}

export async function loadBookletPages(db: Db, personId: string, options: BookletLoadOptions): Promise<Booklet> {
  const generations = Math.min(40, Math.max(1, Math.floor(options.generations ?? defaultBookletGenerations)))
  const graph = await loadFamilyGraph(db, personId, { up: generations, down: 0, spouses: false })
  const ids = new Set([personId])
  for (const [child, pair] of graph.parents) for (const id of [child, ...pair]) if (id !== null) ids.add(id)
  const people = await bookletPeople(db, [...ids], options)
  return paginatePedigreeBooklet({ rootId: personId, parents: graph.parents, people, generations, ...(options.perPage === undefined ? {} : { perPage: options.perPage }) })
}
