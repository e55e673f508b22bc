// How one person is related to another: by blood through their nearest common
// ancestor, as partners, or by marriage through a partner of either; and who the
// relatives of a person are up to a degree. The rules work on what a graph holds;
// `relationshipBetween` and `findRelationships` first read what their question needs.
import type { TreeDb } from '@/tree/TreeDb'
import { ancestorDepths, nearestCommonAncestor } from './ancestry'
import { KinshipReader, type KinshipGraph, type KinshipSex } from './kinshipGraph'
import { kinshipLabel, type KinshipLocale } from './kinshipLabel'

type Db = Pick<TreeDb, 'query'>

export type KinshipKind = 'blood' | 'partner' | 'in-law' | 'none'

/** What b is to a. */
export interface KinshipResult {
  aId: string
  bId: string
  label: string
  degree: number
  kind: KinshipKind
  /** From a to b; empty for `none`. */
  path: string[]
}

export interface KinshipRelative {
  personId: string
  label: string
  degree: number
  kind: KinshipKind
}

const dutch = (locale: string) => locale === 'nl'
const bySex = (sex: KinshipSex, words: readonly [string, string, string]) => words[sex === 'M' ? 0 : sex === 'F' ? 1 : 2]
const sexIn = (graph: KinshipGraph, id: string): KinshipSex => graph.sex.get(id) ?? 'U'

function partnerWord(sex: KinshipSex, locale: string): string {
  return bySex(sex, dutch(locale) ? ['echtgenoot', 'echtgenote', 'partner'] : ['husband', 'wife', 'partner'])
}

/** Through a partner s of a who shares an ancestor with b. */
function viaOwnPartner(graph: KinshipGraph, a: string, s: string, b: string, locale: string): KinshipResult | null {
  const common = nearestCommonAncestor(graph, s, b)
  if (!common) return null
  const sex = sexIn(graph, b)
  const named = kinshipLabel(common.up, common.down, sex, locale, common.full)
  const stepchild = common.up === 0 && common.down === 1
  const label = stepchild
    ? dutch(locale)
      ? `${bySex(sex, ['stiefzoon', 'stiefdochter', 'stiefkind'])} (kind van je partner)`
      : `${bySex(sex, ['stepson', 'stepdaughter', 'stepchild'])} (child of your partner)`
    : dutch(locale)
      ? `${named.label} van je partner (aangetrouwd)`
      : `${named.label} of your partner (by marriage)`
  return { aId: a, bId: b, label, degree: named.degree + 1, kind: 'in-law', path: [a, ...common.path] }
}

/** Through a partner s of b who shares an ancestor with a. */
function viaTheirPartner(graph: KinshipGraph, a: string, s: string, b: string, locale: string): KinshipResult | null {
  const common = nearestCommonAncestor(graph, a, s)
  if (!common) return null
  const named = kinshipLabel(common.up, common.down, sexIn(graph, s), locale, common.full)
  const stepparent = common.up === 1 && common.down === 0
  const sex = sexIn(graph, b)
  const label = stepparent
    ? dutch(locale)
      ? `${bySex(sex, ['stiefvader', 'stiefmoeder', 'stiefouder'])} (partner van je ouder)`
      : `${bySex(sex, ['stepfather', 'stepmother', 'stepparent'])} (partner of your parent)`
    : dutch(locale)
      ? `partner van je ${named.label} (aangetrouwd)`
      : `partner of your ${named.label} (by marriage)`
  return { aId: a, bId: b, label, degree: named.degree + 1, kind: 'in-law', path: [...common.path, b] }
}

/** The rules in order, on a graph that holds the ancestors of a, b and their partners. */
export function relationshipOn(graph: KinshipGraph, a: string, b: string, locale: string = 'nl'): KinshipResult {
  if (a === b) return { aId: a, bId: b, label: dutch(locale) ? 'dezelfde persoon' : 'same person', degree: 0, kind: 'blood', path: [a] }
  const common = nearestCommonAncestor(graph, a, b)
  if (common) {
    const { label, degree } = kinshipLabel(common.up, common.down, sexIn(graph, b), locale, common.full)
    return { aId: a, bId: b, label, degree, kind: 'blood', path: common.path }
  }
  const partnersOfA = graph.partners.get(a) ?? []
  if (partnersOfA.includes(b)) return { aId: a, bId: b, label: partnerWord(sexIn(graph, b), locale), degree: 0, kind: 'partner', path: [a, b] }
  let best: KinshipResult | null = null
  const candidates = [
    ...partnersOfA.map((s) => () => viaOwnPartner(graph, a, s, b, locale)),
    ...(graph.partners.get(b) ?? []).map((s) => () => viaTheirPartner(graph, a, s, b, locale)),
  ]
  for (const candidate of candidates) {
    const found = candidate()
    if (found && (!best || found.degree < best.degree)) best = found
  }
  return best ?? { aId: a, bId: b, label: dutch(locale) ? 'geen verwantschap gevonden' : 'no relationship found', degree: 0, kind: 'none', path: [] }
}

/** Reads what the rules may look at: both persons' ancestors, their partners and the partners' ancestors. */
async function readForRelationships(reader: KinshipReader, a: string, others: readonly string[]): Promise<void> {
  const persons = [a, ...others]
  await reader.ancestors(persons)
  await reader.partners(persons)
  const partners = persons.flatMap((id) => reader.graph.partners.get(id) ?? [])
  await reader.ancestors(partners)
  await reader.sexes([...persons, ...partners])
}

export async function relationshipBetween(db: Db, a: string, b: string, locale: KinshipLocale | string = 'nl'): Promise<KinshipResult> {
  const reader = new KinshipReader(db)
  await readForRelationships(reader, a, [b])
  return relationshipOn(reader.graph, a, b, locale)
}

/**
 * Each ancestor within `maxDegree` generations with its remaining reach: the most
 * generations any walk from an ancestor still goes down below that person.
 */
async function readDescendantReach(reader: KinshipReader, a: string, maxDegree: number): Promise<void> {
  let reach = new Map<string, number>()
  for (const [id, { depth }] of ancestorDepths(reader.graph, a, maxDegree)) if (maxDegree - depth > 0) reach.set(id, maxDegree - depth)
  while (reach.size > 0) {
    await reader.children([...reach.keys()])
    const next = new Map<string, number>()
    for (const [id, left] of reach) {
      if (left <= 1) continue
      for (const child of reader.graph.children.get(id) ?? []) next.set(child, Math.max(next.get(child) ?? 0, left - 1))
    }
    reach = next
  }
}

/** The blood relatives the list considers: each ancestor within reach and what lies below it, in walk order. */
function blood(graph: KinshipGraph, a: string, maxDegree: number): string[] {
  const met: string[] = []
  for (const [ancestor, { depth }] of ancestorDepths(graph, a, maxDegree)) {
    const seen = new Set([ancestor])
    let level = [ancestor]
    met.push(ancestor)
    for (let below = 0; below < maxDegree - depth && level.length > 0; below++) {
      const next: string[] = []
      for (const id of level) {
        for (const child of graph.children.get(id) ?? []) {
          if (seen.has(child)) continue
          seen.add(child)
          next.push(child)
          met.push(child)
        }
      }
      level = next
    }
  }
  return met
}

function relativesOn(graph: KinshipGraph, a: string, locale: string, maxDegree: number): KinshipRelative[] {
  const found = new Map<string, KinshipRelative>()
  const consider = (x: string) => {
    if (x === a || found.has(x)) return
    const { label, degree, kind } = relationshipOn(graph, a, x, locale)
    if (kind !== 'none' && degree <= maxDegree) found.set(x, { personId: x, label, degree, kind })
  }
  for (const x of blood(graph, a, maxDegree)) consider(x)
  for (const s of graph.partners.get(a) ?? []) {
    consider(s)
    for (const x of graph.children.get(s) ?? []) consider(x)
    for (const x of graph.parents.get(s) ?? []) consider(x)
  }
  for (const relative of [...found.values()]) {
    if (relative.kind !== 'blood' || relative.degree > 2) continue
    for (const x of graph.partners.get(relative.personId) ?? []) consider(x)
  }
  const collator = new Intl.Collator(locale === 'nl' ? 'nl' : 'en')
  return [...found.values()].sort((x, y) => x.degree - y.degree || collator.compare(x.label, y.label))
}

export async function findRelationships(db: Db, a: string, locale: KinshipLocale | string = 'nl', maxDegree = 6): Promise<KinshipRelative[]> {
  const reader = new KinshipReader(db)
  const { graph } = reader
  await reader.ancestors([a], maxDegree)
  await readDescendantReach(reader, a, maxDegree)
  const met = blood(graph, a, maxDegree)
  await reader.partners([a, ...met])
  const partnersOfA = graph.partners.get(a) ?? []
  await reader.children(partnersOfA)
  await reader.ancestors(partnersOfA, 1)
  const candidates = [
    ...met,
    ...partnersOfA.flatMap((s) => [s, ...(graph.children.get(s) ?? []), ...(graph.parents.get(s) ?? [])]),
    ...met.flatMap((x) => graph.partners.get(x) ?? []),
  ]
  await readForRelationships(reader, a, candidates)
  return relativesOn(graph, a, locale, maxDegree)
}
