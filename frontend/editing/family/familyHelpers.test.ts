import { describe, expect, it } from 'vitest'
import { parseGenDate, type GenDate } from '@/records/dates'
import type { FamilyView } from '@/records/family/queries'
import type { PersonSummary } from '@/records/persons/queries'
import { droppedChildOrder } from './childOrder'
import { marriageSummary } from './marriageSummary'
import { relativeLists, relativesOfKind } from './relatives'

const none: GenDate = { kind: 'none' }
const summary = (id: string, sex: string, birth: GenDate = none): PersonSummary => ({ id, displayName: id, sex, birth, death: none })
const child = (id: string) => ({ parentChildId: `pc-${id}`, person: summary(id, 'U'), type: 'biological', order: 0 })
const group = (relationshipId: string, partner: PersonSummary | null, children: string[]) => ({
  relationshipId,
  relationshipType: 'marriage',
  certainty: 3,
  partner,
  facts: [],
  marriage: null,
  children: children.map(child),
})
const parent = (person: PersonSummary) => ({ parentChildId: `pc-${person.id}`, person, type: 'biological', certainty: 3, relationshipId: null })

describe('relatives by kind', () => {
  it('count a parent of unknown sex as both father and mother', () => {
    const lists = relativeLists({ personId: 'p', parents: [parent(summary('u', 'U'))], partners: [], otherChildren: [], siblings: [] })
    expect(relativesOfKind(lists, 'father').map((person) => person.id)).toEqual(['u'])
    expect(relativesOfKind(lists, 'mother').map((person) => person.id)).toEqual(['u'])
  })

  it('list known partners only, and children group by group before the children without a partner', () => {
    const family: FamilyView = {
      personId: 'p',
      parents: [parent(summary('f', 'M')), parent(summary('m', 'F'))],
      partners: [group('r1', summary('a', 'F'), ['c1', 'c2']), group('r2', null, ['c3'])],
      otherChildren: [child('c4')],
      siblings: [{ person: summary('s', 'M'), half: false, deathCause: null }],
    }
    const lists = relativeLists(family)
    expect(lists.fathers.map((person) => person.id)).toEqual(['f'])
    expect(lists.mothers.map((person) => person.id)).toEqual(['m'])
    expect(lists.partners.map((person) => person.id)).toEqual(['a'])
    expect(lists.children.map((person) => person.id)).toEqual(['c1', 'c2', 'c3', 'c4'])
    expect(relativesOfKind(lists, 'sibling').map((person) => person.id)).toEqual(['s'])
  })

  it('are all empty without a family', () => {
    expect(Object.values(relativeLists(null)).every((list) => list.length === 0)).toBe(true)
  })
})

describe('a dragged child', () => {
  it.each([
    ['the first onto the third', 'a', 'c', ['b', 'a', 'c']],
    ['the third onto the first', 'c', 'a', ['c', 'a', 'b']],
    ['the first onto the second', 'a', 'b', ['a', 'b', 'c']],
    ['onto itself', 'b', 'b', null],
    ['from another group', 'x', 'b', null],
  ])('%s', (_, dragged, target, order) => {
    expect(droppedChildOrder(['a', 'b', 'c'], dragged, target)).toEqual(order)
  })
})

describe('the marriage summary', () => {
  const t = (key: string, values: Record<string, unknown>) => `${key}:${JSON.stringify(values)}`
  const marriage = (date: string, placePath: string | null) => ({ date: parseGenDate(date), placePath })

  it('joins date, the first part of the place and both ages', () => {
    expect(marriageSummary(marriage('12-5-1875', 'Dokkum, Friesland'), parseGenDate('1850'), parseGenDate('3-6-1852'), t)).toBe(
      '12-5-1875 · Dokkum · family.marriageAges:{"a":25,"b":22}',
    )
  })

  it.each([
    ['no marriage', null, '1850', '1852', ''],
    ['only the person born', marriage('1875', null), '1850', '', '1875 · family.marriageAge:{"n":25}'],
    ['only the partner born', marriage('1875', 'Leeuwarden'), '', '1852', '1875 · Leeuwarden · family.marriageAgePartner:{"n":23}'],
    ['a marriage before the birth', marriage('1840', null), '1850', '', '1840'],
    ['an undated marriage in a place', marriage('', 'Sneek, Friesland'), '1850', '1852', 'Sneek'],
  ])('%s', (_, fact, personBirth, partnerBirth, text) => {
    expect(marriageSummary(fact, parseGenDate(personBirth), parseGenDate(partnerBirth), t)).toBe(text)
  })
})
