import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import type { Row, SqlValue } from '@/tree/sql'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { anniversaries, todaysAnniversaries, type AnniversaryEntry } from './anniversaries'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

let factCount = 0
const fact = (ownerType: string, owner: string, type: string, date1: string | null, kind = 'exact'): Row => ({
  id: `f${++factCount}`,
  owner_type: ownerType,
  owner_id: owner,
  type,
  date_kind: date1 === null ? 'none' : kind,
  date1,
})
const person = (owner: string, type: string, date1: string | null, kind?: string) => fact('person', owner, type, date1, kind)
const couple = (owner: string, type: string, date1: string | null, kind?: string) => fact('relationship', owner, type, date1, kind)

beforeEach(async () => {
  await insertRows(tree.db, [
    [
      'persons',
      [
        { id: 'leap' },
        { id: 'old', living: 0 },
        { id: 'unset' },
        { id: 'buried' },
        { id: 'jan', sex: 'M' },
        { id: 'mies', sex: 'F' },
        { id: 'kees' },
        { id: 'els' },
        { id: 'vague' },
        { id: 'alone' },
        { id: 'ann' },
        { id: 'bob' },
      ],
    ],
    [
      'names',
      [
        { id: 'n1', person_id: 'leap', given: 'Schrikkel', surname: 'Kind', is_primary: 1 },
        { id: 'n2', person_id: 'jan', given: 'Roepnaam', surname: 'Anders', is_primary: 0, sort_order: 0 },
        { id: 'n3', person_id: 'jan', given: 'Jan', prefix: 'de', surname: 'Vries', is_primary: 1, sort_order: 1 },
        { id: 'n4', person_id: 'mies', given: 'Mies', surname: 'Bakker', sort_order: 2 },
        { id: 'n5', person_id: 'mies', given: 'Maria', surname: 'Bakker', sort_order: 1 },
        { id: 'n6', person_id: 'unset', given: 'Anton', is_primary: 1 },
        { id: 'n7', person_id: 'old', given: 'Bert', is_primary: 1 },
        { id: 'n8', person_id: 'buried', given: 'Cor', is_primary: 1 },
      ],
    ],
    [
      'facts',
      [
        person('leap', 'BIRT', '1960-02-29'),
        person('old', 'BIRT', '1943-03-10'),
        person('unset', 'BIRT', '1943-03-10'),
        person('buried', 'BIRT', '1943-03-10'),
        person('buried', 'BURI', null),
        person('mies', 'DEAT', '1990-08-01'),
        person('kees', 'DEAT', null),
        person('vague', 'BIRT', '1900-05-12', 'about'),
        person('vague', 'DEAT', '1950-05', 'exact'),
        person('vague', 'BURI', '1950', 'exact'),
        couple('r1', 'MARR', '1950-05-12'),
        couple('r2', 'MARR', '1950-05-12'),
        couple('r2', 'DIV', '1975-09-01'),
        couple('r3', 'MARR', '1950-05-12'),
        couple('r4', 'MARR', '1950-05-12'),
        couple('r5', 'MARR', '1950-05-12', 'about'),
        person('ann', 'BIRT', '2023-05-12'),
        person('bob', 'DEAT', '2000-05-12'),
      ],
    ],
    [
      'relationships',
      [
        { id: 'r1', person1_id: 'jan', person2_id: 'mies' },
        { id: 'r2', person1_id: 'kees', person2_id: 'els' },
        { id: 'r3', person1_id: 'alone', person2_id: null },
        { id: 'r4', person1_id: null, person2_id: 'alone' },
        { id: 'r5', person1_id: 'ann', person2_id: 'bob' },
      ],
    ],
  ])
})

const brief = (entries: AnniversaryEntry[]) => entries.map((entry) => `${entry.kind} ${entry.personId} ${entry.day}/${entry.month} ${entry.years}`)

describe('the anniversaries of a month', () => {
  it('lists a birth on 29 February in a year without that day', async () => {
    expect(await anniversaries(tree.db, 2023, 2)).toMatchObject([{ kind: 'birth', personId: 'leap', name: 'Schrikkel Kind', month: 2, day: 29, year: 1960, years: 63 }])
  })

  it('lists only exact full dates, only couples, by day and kind, and an event of the year itself at 0 years', async () => {
    expect(brief(await anniversaries(tree.db, 2023, 5))).toEqual(['birth ann 12/5 0', 'death bob 12/5 23'])
  })

  it.each([
    [1949, []],
    [1950, ['kees', 'jan']],
    [1975, ['kees', 'jan']],
    [1976, ['jan']],
    [1990, ['jan']],
    [1991, []],
  ])('ends a marriage after a death or divorce: in %i', async (year, couples) => {
    const entries = await anniversaries(tree.db, year, 5)
    expect(entries.filter((entry) => entry.kind === 'marriage').map((entry) => entry.personId)).toEqual(couples)
  })

  it('names the couple by their preferred names', async () => {
    const [marriage] = (await anniversaries(tree.db, 1960, 5)).filter((entry) => entry.personId === 'jan')
    expect(marriage).toMatchObject({ name: 'Jan de Vries', partnerId: 'mies', partnerName: 'Maria Bakker', alive: true })
    const [other] = (await anniversaries(tree.db, 1960, 5)).filter((entry) => entry.personId === 'kees')
    expect([other.name, other.partnerName]).toEqual(['?', '?'])
  })

  it.each([
    [1954, false],
    [1955, true],
    [1956, false],
    [1990, true],
    [1950, false],
  ])('marks a marriage in %i as a jubilee: %s', async (year, jubilee) => {
    const [marriage] = (await anniversaries(tree.db, year, 5)).filter((entry) => entry.personId === 'jan')
    expect(marriage.jubilee).toBe(jubilee)
  })

  it('never marks a birth as a jubilee, orders by name, and reads a birth as alive unless ended or marked deceased', async () => {
    const births = (await anniversaries(tree.db, 2023, 3)).map((entry) => [entry.name, entry.years, entry.jubilee, entry.alive])
    expect(births).toEqual([
      ['Anton', 80, false, true],
      ['Bert', 80, false, false],
      ['Cor', 80, false, false],
    ])
  })

  it('lists a whole year, and nothing for a year that is not a number', async () => {
    expect(brief(await anniversaries(tree.db, 2000))).toEqual([
      'birth leap 29/2 40',
      'birth unset 10/3 57',
      'birth old 10/3 57',
      'birth buried 10/3 57',
      'death bob 12/5 0',
      'death mies 1/8 10',
    ])
    expect(await anniversaries(tree.db, Number.NaN)).toEqual([])
  })
})

describe('the endings read in the database', () => {
  const july = async (rows: Parameters<typeof insertRows>[1]) => {
    await insertRows(tree.db, rows)
    return anniversaries(tree.db, 2000, 7)
  }

  // The facts that end a life, and types whose codes lie between them, which do not.
  it.each([
    ['BURI', false],
    ['CREM', false],
    ['DEAT', false],
    ['CHR', true],
    ['CENS', true],
    ['BAPM', true],
  ])('reads a birth of a person with a %s fact as alive: %s', async (type, alive) => {
    const entries = await july([
      ['persons', [{ id: 'x' }]],
      ['facts', [person('x', 'BIRT', '1950-07-01'), person('x', type, null)]],
    ])
    expect(entries.map((entry) => [entry.kind, entry.alive])).toEqual([['birth', alive]])
  })

  // A partner's death read by its first four characters as a year, on both sides of the year shown.
  it.each([
    ['1999-12-31', false],
    ['2000-01-01', true],
    ['0999-01-01', false],
    ['1999', false],
    ['abcd-01-01', true],
  ])('ends a marriage of 1950 by a death dated %s before 2000: %s listed', async (died, listed) => {
    const entries = await july([
      ['persons', [{ id: 'x' }, { id: 'y' }]],
      ['relationships', [{ id: 'rx', person1_id: 'x', person2_id: 'y' }]],
      ['facts', [couple('rx', 'MARR', '1950-07-01'), person('y', 'DEAT', died, died.length === 10 ? 'exact' : 'about')]],
    ])
    expect(entries.some((entry) => entry.kind === 'marriage')).toBe(listed)
  })

  it('skips a date of the full length that is not all digits, and a fact whose person is missing', async () => {
    const entries = await july([
      ['persons', [{ id: 'x' }]],
      ['facts', [person('x', 'BIRT', '19x0-07-01'), person('x', 'DEAT', '1990-7-01'), person('gone', 'BIRT', '1950-07-01')]],
    ])
    expect(entries).toEqual([])
  })
})

describe('the reads of a month or a day', () => {
  // A month reads its births and deaths in two halves each.
  it.each([
    ['a month', (db: typeof tree.db) => anniversaries(db, 2023, 5), 5],
    ['a day', (db: typeof tree.db) => todaysAnniversaries(db, new Date(2023, 4, 12)), 3],
  ])('find the births, deaths and marriages of %s through the calendar index, never all of them', async (_, read, reads) => {
    const asked: { sql: string; params: SqlValue[] }[] = []
    const note = (sql: string, params: SqlValue[] = []) => void asked.push({ sql, params })
    await read({
      query: (sql: string, params?: SqlValue[]) => (note(sql, params), tree.db.query(sql, params)),
      queryRows: (sql: string, params?: SqlValue[]) => (note(sql, params), tree.db.queryRows(sql, params)),
    } as typeof tree.db)
    expect(asked).toHaveLength(reads)
    for (const { sql, params } of asked) {
      const plan = await tree.db.query(`EXPLAIN QUERY PLAN ${sql}`, params)
      const factSteps = plan.map((step) => String(step.detail)).filter((detail) => /\bf\b/.test(detail))
      expect(factSteps).toEqual([expect.stringMatching(/^SEARCH f USING INDEX idx_facts_calendar_month \(type=\? AND owner_type=\? AND <expr>=\?\)/)])
    }
  })
})

describe('the order of a year', () => {
  // The date shape checks the day only for digits: a day beyond 31 stays in its own month.
  it('keeps a day 99 after day 31 and before the next month', async () => {
    await insertRows(tree.db, [
      ['persons', [{ id: 'y1' }, { id: 'y2' }, { id: 'y3' }]],
      ['facts', [person('y1', 'BIRT', '1950-06-01'), person('y2', 'BIRT', '1950-05-99'), person('y3', 'BIRT', '1950-05-31')]],
    ])
    const entries = (await anniversaries(tree.db, 2000)).filter((entry) => entry.personId.startsWith('y'))
    expect(brief(entries)).toEqual(['birth y3 31/5 50', 'birth y2 99/5 50', 'birth y1 1/6 50'])
  })
})

describe('the halves of a month', () => {
  it('lists the births and deaths on both sides of the 15th once each, in day order', async () => {
    const days = ['01', '14', '15', '16', '31']
    await insertRows(tree.db, [
      ['persons', days.map((day) => ({ id: `x${day}` }))],
      ['facts', days.flatMap((day) => [person(`x${day}`, 'BIRT', `1950-07-${day}`), person(`x${day}`, 'DEAT', `1990-07-${day}`)])],
    ])
    expect(brief(await anniversaries(tree.db, 2000, 7))).toEqual(days.flatMap((day) => [`birth x${day} ${Number(day)}/7 50`, `death x${day} ${Number(day)}/7 10`]))
  })
})

describe("today's anniversaries", () => {
  it('keeps the day and leaves out what happened this year', async () => {
    await insertRows(tree.db, [['facts', [person('kees', 'BIRT', '1940-05-11'), person('els', 'BIRT', '1940-05-13')]]])
    expect(brief(await todaysAnniversaries(tree.db, new Date(2023, 4, 12, 15)))).toEqual(['death bob 12/5 23'])
  })
})
