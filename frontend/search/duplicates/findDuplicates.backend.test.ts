import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import type { Row } from '@/tree/sql'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { mergePersons } from '../merge/commands/mergePersons'
import { searchIndexRebuildStatements } from '../searchIndexStatements'
import { fullDump } from '../testing/fullDump'
import { markNotSame } from './commands/markNotSame'
import { findDuplicates, findDuplicatesFor } from './findDuplicates'
import { loadDuplicateProfiles, type DuplicateProfile } from './profiles'
import { pairKey } from './scorePair'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const givens = ['Jan', 'Pieter', 'Klaas', 'Sjoerd', 'Anna', 'Maria', 'Trijntje', 'Geertje', 'Hendrik', 'Willem', 'Douwe', 'Wytske']
const surnames = ['Visser', 'de Vries', 'Bakker', 'Hoekstra', 'Dijkstra', 'Postma', 'Zijlstra']

/**
 * A family tree of 200 persons written twice, as two imports of one file would: the
 * second copy has ids ending in "-2". One in ten has no birth date, one in fifteen no
 * given name; half have a father within the same copy.
 */
function doubledTree(): [string, Row[]][] {
  const persons: Row[] = []
  const names: Row[] = []
  const facts: Row[] = []
  const links: Row[] = []
  for (const copy of ['', '-2']) {
    for (let i = 0; i < 200; i++) {
      const id = `p${i}${copy}`
      persons.push({ id, sex: i % 2 ? 'F' : 'M' })
      names.push({ id: `n${i}${copy}`, person_id: id, given: i % 15 === 7 ? null : givens[(i * 7) % givens.length], surname: surnames[(i * 3) % surnames.length], is_primary: 1 })
      if (i % 10 !== 4) {
        const year = 1700 + ((i * 37) % 250)
        facts.push({ id: `b${i}${copy}`, owner_type: 'person', owner_id: id, type: 'BIRT', date_kind: 'exact', date1: `${year}-0${1 + (i % 9)}-1${i % 10}` })
      }
      if (i >= 20 && i % 2 === 0) links.push({ id: `pc${i}${copy}`, child_id: id, parent_id: `p${i % 20}${copy}` })
    }
  }
  return [
    ['persons', persons],
    ['names', names],
    ['facts', facts],
    ['parent_child', links],
  ]
}

describe('the tree-wide finder', () => {
  it('lists every copy pair of a doubled tree whose person has a given name, a surname and a dated birth', async () => {
    const rows = doubledTree()
    await insertRows(tree.db, rows)
    const found = await findDuplicates(tree.db)
    const scores = new Map(found.map((candidate) => [pairKey(candidate.a, candidate.b), candidate.score]))
    const complete = [...Array(200).keys()].filter((i) => i % 15 !== 7 && i % 10 !== 4)
    expect(complete.length).toBeGreaterThan(150)
    for (const i of complete) expect(scores.get(pairKey(`p${i}`, `p${i}-2`)), `p${i}`).toBeGreaterThanOrEqual(60)
    expect(found.every((candidate) => candidate.a !== candidate.b && candidate.score >= 60)).toBe(true)
    expect(found.map((candidate) => candidate.score)).toEqual([...found.map((candidate) => candidate.score)].sort((x, y) => y - x))
    expect(new Set(found.map((candidate) => pairKey(candidate.a, candidate.b))).size).toBe(found.length)

    // Merging a listed pair, the father of many, and one undo: every table as it was.
    await tree.db.executeBatch(searchIndexRebuildStatements())
    const before = await fullDump(tree.db)
    await tree.bus.execute(mergePersons, { keepId: 'p2', dropId: 'p2-2' })
    expect((await findDuplicates(tree.db)).map((candidate) => pairKey(candidate.a, candidate.b))).not.toContain('p2|p2-2')
    await tree.bus.undo()
    expect(await fullDump(tree.db)).toEqual(before)
  })

  it('never lists a pair marked not the same, in either order, by either finder', async () => {
    await insertRows(tree.db, doubledTree())
    await tree.bus.execute(markNotSame, { a: 'p1-2', b: 'p1' })
    await tree.bus.execute(markNotSame, { a: 'p1', b: 'p1-2' })
    expect(await tree.db.query('SELECT * FROM not_duplicates')).toEqual([{ person_a: 'p1', person_b: 'p1-2' }])
    const pairs = (await findDuplicates(tree.db)).map((candidate) => pairKey(candidate.a, candidate.b))
    expect(pairs).not.toContain('p1|p1-2')
    expect(pairs).toContain('p3|p3-2')
    expect((await findDuplicatesFor(tree.db, 'p1')).map((candidate) => candidate.b)).not.toContain('p1-2')
    expect((await findDuplicatesFor(tree.db, 'p3')).map((candidate) => candidate.b)).toContain('p3-2')
  })

  // Two brothers Hendrik of one father and mother; the surname block, made first, meets
  // them before the block of their parents does.
  it.each([
    ['with a surname, born 12 years apart: the year test in the surname block skips them for good', 'Bosma', '1861', []],
    ['with a surname, born 9 years apart: skipped alike', 'Bosma', '1858', []],
    ['with a surname, born 8 years apart: scored', 'Bosma', '1857', ['a|b']],
    ['without a surname, born 12 years apart: met only in their parents\' block, which has no year test', null, '1861', ['a|b']],
  ])('considers siblings %s', async (_case, surname, laterBirth, expected) => {
    await insertRows(tree.db, [
      ['persons', [{ id: 'f' }, { id: 'm' }, { id: 'a', sex: 'M' }, { id: 'b', sex: 'M' }]],
      ['names', ['a', 'b'].map((id) => ({ id: `n${id}`, person_id: id, given: 'Hendrik', surname, is_primary: 1 }))],
      [
        'facts',
        [
          { id: 'ba', owner_type: 'person', owner_id: 'a', type: 'BIRT', date_kind: 'exact', date1: '1849' },
          { id: 'bb', owner_type: 'person', owner_id: 'b', type: 'BIRT', date_kind: 'exact', date1: laterBirth },
        ],
      ],
      ['parent_child', ['a', 'b'].flatMap((child) => ['f', 'm'].map((parent) => ({ id: `${parent}${child}`, child_id: child, parent_id: parent })))],
    ])
    const found = await findDuplicates(tree.db, { minScore: 0 })
    expect(found.map((candidate) => pairKey(candidate.a, candidate.b))).toEqual(expected)
  })

  // Large families of few surnames, births near and far apart, some undated, some
  // without a surname; the blocks of parents and of surnames made in either order.
  it('lists the same pairs, scores and order on a tree of many families', async () => {
    const persons: Row[] = []
    const names: Row[] = []
    const facts: Row[] = []
    const links: Row[] = []
    const familyNames = ['Visser', 'Bosma', 'de Vries', null]
    const given = ['Jan', 'Johannes', 'Hendrik', 'Hendrikus', 'Anna', 'Antje', 'Klaas', 'Nicolaas', 'J.', 'Sjoerd']
    for (let i = 0; i < 150; i++) {
      const id = `q${i}`
      persons.push({ id, sex: i % 3 === 0 ? 'F' : i % 11 === 0 ? 'U' : 'M' })
      names.push({ id: `n${id}`, person_id: id, given: given[(i * 7) % given.length], surname: familyNames[(i * 5 + Math.floor(i / 20)) % familyNames.length], is_primary: 1 })
      if (i % 7 !== 2) facts.push({ id: `b${id}`, owner_type: 'person', owner_id: id, type: 'BIRT', date_kind: 'exact', date1: String(1800 + ((i * 13) % 37)) })
      if (i >= 15) for (const parent of [i % 15, 15 + (i % 9)]) if (parent !== i) links.push({ id: `l${id}-${parent}`, child_id: id, parent_id: `q${parent}` })
    }
    await insertRows(tree.db, [
      ['persons', persons],
      ['names', names],
      ['facts', facts],
      ['parent_child', links],
    ])
    for (const minScore of [0, 60]) {
      const found = await findDuplicates(tree.db, { minScore })
      expect(found.map((candidate) => `${candidate.a}|${candidate.b} ${candidate.score}`)).toMatchSnapshot(`min score ${minScore}`)
    }
  })

  it('splits a surname block of 151 by initial and six-year windows that overlap', async () => {
    // Everyone a Hoekstra born 1800 onwards, 151 of them apart in years and initials;
    // x (1853) and y (1854) share an initial and only the overlap window.
    const persons: Row[] = []
    const names: Row[] = []
    const facts: Row[] = []
    for (let i = 0; i < 151; i++) {
      const id = i === 0 ? 'x' : i === 1 ? 'y' : `h${i}`
      persons.push({ id, sex: 'M' })
      names.push({ id: `n${id}`, person_id: id, given: i < 2 ? 'Klaas' : `${String.fromCharCode(65 + (i % 20))}${i}`, surname: 'Hoekstra', is_primary: 1 })
      facts.push({ id: `b${id}`, owner_type: 'person', owner_id: id, type: 'BIRT', date_kind: 'exact', date1: String(i === 0 ? 1853 : i === 1 ? 1854 : 1600 + i * 2) })
    }
    await insertRows(tree.db, [
      ['persons', persons],
      ['names', names],
      ['facts', facts],
    ])
    const found = await findDuplicates(tree.db, { minScore: 0 })
    expect(found.map((candidate) => pairKey(candidate.a, candidate.b))).toContain('x|y')
    expect(found.every((candidate) => candidate.a !== candidate.b)).toBe(true)
  })
})

describe('the per-person finder', () => {
  it('looks among surnames that begin with all of a short one, accents folded, and among siblings, the person always as a', async () => {
    const born = (id: string) => ({ id: `b${id}`, owner_type: 'person', owner_id: id, type: 'BIRT', date_kind: 'exact', date1: '1850-03-01' })
    await insertRows(tree.db, [
      ['persons', ['p', 'q', 's', 'x', 'f'].map((id) => ({ id, sex: 'M' }))],
      [
        'names',
        [
          { id: 'np', person_id: 'p', given: 'Jan', surname: 'Bos', is_primary: 1 },
          { id: 'nq', person_id: 'q', given: 'Jan', surname: 'Bösma', is_primary: 1 },
          { id: 'ns', person_id: 's', given: 'Jan', surname: 'Visser', is_primary: 1 },
          { id: 'nx', person_id: 'x', given: 'Jan', surname: 'Abos', is_primary: 1 },
        ],
      ],
      ['facts', ['p', 'q', 's', 'x'].map(born)],
      ['parent_child', [{ id: 'pp', child_id: 'p', parent_id: 'f' }, { id: 'ps', child_id: 's', parent_id: 'f' }]],
    ])
    expect((await findDuplicatesFor(tree.db, 'p')).map(({ a, b, score }) => ({ a, b, score }))).toEqual([
      { a: 'p', b: 's', score: 75 },
      { a: 'p', b: 'q', score: 60 },
    ])
    expect(await findDuplicatesFor(tree.db, 'nobody')).toEqual([])
  })
})

describe('profiles', () => {
  it.each([1, 7, 150])('read for the whole tree in parts of %i rows are those read in one part, in order, parents too', async (partRows) => {
    await insertRows(tree.db, [...doubledTree(), ['relationships', [{ id: 'r1', person1_id: 'p3', person2_id: 'p4' }, { id: 'r2', person1_id: 'p3-2', person2_id: 'p4-2' }, { id: 'r3', person1_id: 'p9', person2_id: null }]]])
    // Gaps in the rowids, as deletions leave them.
    await tree.db.executeBatch([{ sql: "DELETE FROM persons WHERE id IN ('p5', 'p6', 'p150-2')", params: [] }])
    const plain = (profiles: DuplicateProfile[]) => profiles.map((profile) => ({ ...profile, parents: [...profile.parents], partners: [...profile.partners] }))
    const whole = plain(await loadDuplicateProfiles(tree.db, null, 100_000))
    expect(whole).toHaveLength(397)
    expect(whole.filter((profile) => profile.partners.length > 0)).toHaveLength(4)
    expect(plain(await loadDuplicateProfiles(tree.db, null, partRows))).toEqual(whole)
  })

  it('take the first name row, the first dated birth or baptism, the first birthplace, parents and partners', async () => {
    await insertRows(tree.db, [
      ['places', [{ id: 'pl', name: 'Sneek' }]],
      ['persons', [{ id: 'p' }, { id: 'f' }, { id: 's' }]],
      [
        'names',
        [
          { id: 'n2', person_id: 'p', given: 'Pieter', surname: 'X', is_primary: 0, sort_order: 0 },
          { id: 'n1', person_id: 'p', given: 'Jân Piter', nickname: 'Piet', surname: 'Fisser', is_primary: 1, sort_order: 1 },
        ],
      ],
      [
        'facts',
        [
          { id: 'b', owner_type: 'person', owner_id: 'p', type: 'BIRT', place_id: 'pl', sort_order: 0 },
          { id: 'c', owner_type: 'person', owner_id: 'p', type: 'BAPM', date_kind: 'exact', date1: '1850-03-02', sort_order: 1 },
          { id: 'd', owner_type: 'person', owner_id: 'p', type: 'DEAT', date_kind: 'text', date_text: 'jong', sort_order: 2 },
        ],
      ],
      ['parent_child', [{ id: 'pc', child_id: 'p', parent_id: 'f' }]],
      ['relationships', [{ id: 'r', person1_id: 's', person2_id: 'p' }]],
    ])
    const [profile] = await loadDuplicateProfiles(tree.db, ['p'])
    expect({ ...profile, parents: [...profile.parents], partners: [...profile.partners] }).toEqual({
      id: 'p',
      sex: 'U',
      given: 'jan piter',
      firstGiven: 'jan',
      nick: 'piet',
      surname: 'fisser',
      birth: { lo: 2396819, hi: 2396819, precision: 'day', kind: 'exact' },
      death: { lo: null, hi: null, precision: 'none', kind: 'text' },
      birthPlace: 'sneek',
      parents: ['f'],
      partners: ['s'],
    })
  })
})
