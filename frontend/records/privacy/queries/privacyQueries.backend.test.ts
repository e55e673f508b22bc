import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import { setSetting } from '@/tree/keyValues'
import type { Row } from '@/tree/sql'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { isProtected, yearOfDatePart, type LivingRulePerson, type PrivacyRules, type VitalYear } from '../livingRule'
import { privacyRules } from './privacyRules'
import { protectedPersonIds } from './protectedPersonIds'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const in2025 = new Date('2025-03-01T00:00:00Z')

let factNumber = 0
const fact = (owner: string, type: string, date1: string | null, ownerType = 'person'): Row => ({
  id: `f${++factNumber}`,
  owner_type: ownerType,
  owner_id: owner,
  type,
  date_kind: date1 ? 'exact' : 'none',
  date1,
  sort_order: factNumber,
})

describe('privacyRules', () => {
  it.each([
    ['no report settings', null, { livingWithinYears: 110, deceasedWithinYears: 0 }],
    ['a privacy part with only enabled false', { privacy: { enabled: false } }, { livingWithinYears: 110, deceasedWithinYears: 0 }],
    ['thresholds, one null', { privacy: { enabled: false, livingWithinYears: 80, deceasedWithinYears: null } }, { livingWithinYears: 80, deceasedWithinYears: 0 }],
  ])('reads %s from the report settings', async (_case, reports, expected) => {
    if (reports) await setSetting(tree.db, 'reports', reports)
    expect(await privacyRules(tree.db)).toEqual(expected)
  })

  it('gives rules it is handed unchanged, and passes over unreadable settings', async () => {
    await tree.db.executeBatch([{ sql: "INSERT INTO settings (key, value) VALUES ('reports', '{not json')" }])
    expect(await privacyRules(tree.db)).toEqual({ livingWithinYears: 110, deceasedWithinYears: 0 })
    expect(await privacyRules(tree.db, { rules: { livingWithinYears: 5, deceasedWithinYears: 6 } })).toEqual({ livingWithinYears: 5, deceasedWithinYears: 6 })
  })
})

describe('protectedPersonIds', () => {
  it('applies the rule to every person with its own vital facts and the thresholds in force', async () => {
    await insertRows(tree.db, [
      [
        'persons',
        ['young', 'old', 'unknown', 'private', 'living', 'dead', 'recentDeath', 'between', 'couple'].map((id) => ({
          id,
          privacy: id === 'private' ? 'private' : 'auto',
          living: id === 'living' ? 1 : null,
        })),
      ],
      [
        'facts',
        [
          fact('young', 'BIRT', '1950-04-02'),
          fact('old', 'CHR', '1850'),
          fact('unknown', 'CONF', '1800'),
          fact('private', 'BIRT', '1800'),
          fact('dead', 'BIRT', '1990'),
          fact('dead', 'DEAT', null),
          fact('recentDeath', 'BURI', '2000-01'),
          { ...fact('between', 'BIRT', '1916'), date_kind: 'between', date2: '1920' },
          // A relationship's fact is nobody's own birth.
          fact('couple', 'BIRT', '1800', 'relationship'),
          fact('old', 'BIRT', null),
        ],
      ],
    ])
    expect([...(await protectedPersonIds(tree.db, { now: in2025 }))].sort()).toEqual(['between', 'couple', 'living', 'private', 'unknown', 'young'])
    await setSetting(tree.db, 'reports', { privacy: { livingWithinYears: 70, deceasedWithinYears: 30 } })
    expect([...(await protectedPersonIds(tree.db, { now: in2025 }))].sort()).toEqual(['couple', 'living', 'private', 'recentDeath', 'unknown'])
  })

  it('lets the first birth or baptism with a year in fact order decide', async () => {
    const years = ['1900', '1930', '1901']
    const orders = [
      [0, 1, 2],
      [2, 1, 0],
      [1, 0, 2],
    ]
    await insertRows(tree.db, [
      ['persons', orders.map((_, i) => ({ id: `p${i}` }))],
      [
        'facts',
        orders.flatMap((order, i) => order.map((which) => fact(`p${i}`, which === 2 ? 'BAPM' : 'BIRT', years[which]))),
      ],
    ])
    // p0 is born 1900, p1 baptised 1901, p2 born 1930.
    expect([...(await protectedPersonIds(tree.db, { now: in2025 }))].sort()).toEqual(['p2'])
  })
})

describe('protectedPersonIds against the rule in memory', () => {
  // A small fixed generator, so that a failure can be replayed.
  function numbers(seed: number): () => number {
    let state = seed
    return () => {
      state = (state * 1103515245 + 12345) % 2147483648
      return state / 2147483648
    }
  }

  function permutations<T>(items: readonly T[]): T[][] {
    if (items.length <= 1) return [[...items]]
    return items.flatMap((item, i) => permutations([...items.slice(0, i), ...items.slice(i + 1)]).map((rest) => [item, ...rest]))
  }

  const privacies = ['auto', 'auto', 'auto', 'public', 'private', 'shielded', 'odd']
  const livings = [null, null, null, 0, 1, 7]
  const types = ['BIRT', 'BIRT', 'CHR', 'BAPM', 'DEAT', 'BURI', 'CREM', 'CONF', 'CHRA', 'OCCU']
  const dates = ['1850-03-12', '1916', '1915-01', '1930', '1996', '1995-12-31', '2020', '2024-05', '0850-01', '850', '-044', 'about 1850', '18', null]
  // Several facts of one kind, each set stored in every order.
  const factSets: [string, string | null][][] = [
    [['BIRT', '1900'], ['BIRT', '1930'], ['BAPM', '1901'], ['CHR', null]],
    [['DEAT', '1990'], ['BURI', '2000'], ['BIRT', '1920'], ['CREM', null]],
    [['BURI', null], ['DEAT', '1980'], ['CREM', '-044'], ['CHR', '1850']],
  ]

  function variedTree(): { persons: Row[]; facts: Row[] } {
    const next = numbers(20250615)
    const pick = <T>(items: readonly T[]): T => items[Math.floor(next() * items.length)]
    const persons: Row[] = []
    const facts: Row[] = []
    const addFact = (owner: string, type: string, date1: string | null, ownerType = 'person') =>
      facts.push({ ...fact(owner, type, date1, ownerType), sort_order: Math.floor(next() * 5) })
    for (let i = 0; i < 300; i++) {
      const id = `v${i}`
      persons.push({ id, privacy: pick(privacies), living: pick(livings) })
      const count = Math.floor(next() * 6)
      for (let f = 0; f < count; f++) addFact(id, pick(types), pick(dates), next() < 0.1 ? 'relationship' : 'person')
    }
    factSets.forEach((set, s) =>
      permutations(set).forEach((order, o) => {
        const id = `s${s}-${o}`
        persons.push({ id, privacy: 'auto', living: o % 3 === 0 ? 0 : null })
        for (const [type, date1] of order) addFact(id, type, date1)
      }),
    )
    return { persons, facts }
  }

  async function protectedInMemory(rules: PrivacyRules, moment: Date): Promise<string[]> {
    const persons = await tree.db.query<{ id: string; privacy: string | null; living: number | null }>('SELECT id, privacy, living FROM persons')
    const facts = await tree.db.query<{ owner_id: string; type: string; date1: string | null }>(
      "SELECT owner_id, type, date1 FROM facts WHERE owner_type = 'person' ORDER BY sort_order, created_at, id",
    )
    const factsOf = new Map<string, VitalYear[]>()
    for (const row of facts) factsOf.set(row.owner_id, [...(factsOf.get(row.owner_id) ?? []), { type: row.type, year: yearOfDatePart(row.date1) }])
    return persons
      .filter(({ id, privacy, living }) => {
        const person: LivingRulePerson = { privacy, living, facts: factsOf.get(id) ?? [] }
        return isProtected(person, rules, moment)
      })
      .map(({ id }) => id)
      .sort()
  }

  it('gives the verdict of the rule for every person, under several thresholds and moments', async () => {
    const { persons, facts } = variedTree()
    await insertRows(tree.db, [
      ['persons', persons],
      ['facts', facts],
    ])
    const cases: [PrivacyRules, Date][] = [
      [{ livingWithinYears: 110, deceasedWithinYears: 0 }, in2025],
      [{ livingWithinYears: 70, deceasedWithinYears: 30 }, in2025],
      [{ livingWithinYears: 110, deceasedWithinYears: 30 }, new Date('2026-01-01T00:30:00+01:00')],
      [{ livingWithinYears: 0, deceasedWithinYears: 5 }, in2025],
      [{ livingWithinYears: 95.5, deceasedWithinYears: 2000 }, new Date('1990-01-01T00:00:00Z')],
    ]
    for (const [rules, now] of cases) {
      const expected = await protectedInMemory(rules, now)
      expect(expected.length).toBeGreaterThan(0)
      expect([...(await protectedPersonIds(tree.db, { now, rules }))].sort(), JSON.stringify(rules)).toEqual(expected)
    }
  })

  it('gives the verdict of the rule on both sides of every age boundary, for living, dead and unknown persons', async () => {
    const rulesCases: PrivacyRules[] = [
      { livingWithinYears: 110, deceasedWithinYears: 0 },
      { livingWithinYears: 110, deceasedWithinYears: 30 },
      { livingWithinYears: 70, deceasedWithinYears: 5 },
    ]
    const thisYear = in2025.getUTCFullYear()
    const around = (within: number) => [within - 1, within, within + 1].map((age) => String(thisYear - age))
    const birthYears = rulesCases.flatMap((rules) => around(rules.livingWithinYears))
    const deathYears = rulesCases.flatMap((rules) => around(rules.deceasedWithinYears))
    // Each life: its vital facts in fact order.
    const lives: [string, string | null][][] = [
      [],
      [['OCCU', '2000']],
      [['BIRT', null]],
      ...birthYears.flatMap((born): [string, string | null][][] => [[['BIRT', born]], [['BAPM', born], ['BIRT', '1700']], [['BIRT', null], ['CHR', born]]]),
      [['DEAT', null]],
      [['BIRT', '2000'], ['BURI', null]],
      ...deathYears.flatMap((died): [string, string | null][][] => [[['DEAT', died]], [['BIRT', '2000'], ['CREM', died]], [['BURI', null], ['DEAT', died], ['DEAT', '1700']]]),
    ]
    const persons: Row[] = []
    const facts: Row[] = []
    lives.forEach((life, l) =>
      [null, 0, 1].forEach((living) => {
        const id = `b${l}-${living}`
        persons.push({ id, privacy: 'auto', living })
        for (const [type, date1] of life) facts.push(fact(id, type, date1))
      }),
    )
    await insertRows(tree.db, [
      ['persons', persons],
      ['facts', facts],
    ])
    for (const rules of rulesCases) {
      const expected = await protectedInMemory(rules, in2025)
      expect(expected.length).toBeGreaterThan(0)
      expect(expected.length).toBeLessThan(persons.length)
      expect([...(await protectedPersonIds(tree.db, { now: in2025, rules }))].sort(), JSON.stringify(rules)).toEqual(expected)
    }
  })
})
