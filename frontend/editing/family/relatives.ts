// The relatives of the current person by kind, as navigation and the family panel read them.
import type { FamilyView } from '@/records/family/queries'
import type { PersonSummary } from '@/records/persons/queries'

export const relativeKinds = ['father', 'mother', 'partner', 'child', 'sibling'] as const

export type RelativeKind = (typeof relativeKinds)[number]

export interface RelativeLists {
  parents: PersonSummary[]
  /** Parents not known to be women: one of unknown sex counts as father and as mother. */
  fathers: PersonSummary[]
  mothers: PersonSummary[]
  /** Known partners only. */
  partners: PersonSummary[]
  /** Each partner group's children in partner order, then the children without a partner. */
  children: PersonSummary[]
  siblings: PersonSummary[]
}

export function relativeLists(family: FamilyView | null): RelativeLists {
  if (!family) return { parents: [], fathers: [], mothers: [], partners: [], children: [], siblings: [] }
  const parents = family.parents.map((link) => link.person)
  return {
    parents,
    fathers: parents.filter((person) => person.sex !== 'F'),
    mothers: parents.filter((person) => person.sex !== 'M'),
    partners: family.partners.flatMap((group) => (group.partner ? [group.partner] : [])),
    children: [...family.partners.flatMap((group) => group.children), ...family.otherChildren].map((child) => child.person),
    siblings: family.siblings.map((sibling) => sibling.person),
  }
}

const listOfKind: Record<RelativeKind, keyof RelativeLists> = {
  father: 'fathers',
  mother: 'mothers',
  partner: 'partners',
  child: 'children',
  sibling: 'siblings',
}

export function relativesOfKind(lists: RelativeLists, kind: RelativeKind): PersonSummary[] {
  return lists[listOfKind[kind]]
}
