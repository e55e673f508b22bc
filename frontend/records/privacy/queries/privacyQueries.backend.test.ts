import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import { setSetting } from '@/tree/keyValues'
import type { Row } from '@/tree/sql'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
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

  it('gives a person with several birth and baptism facts the same verdict whatever their stored order', async () => {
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
    expect([...(await protectedPersonIds(tree.db, { now: in2025 }))].sort()).toEqual(['p0', 'p1', 'p2'])
  })
})
