import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { searchIndexRebuildStatements } from '@/search/searchIndexStatements'
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { insertStatement } from '@/tree/statements'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { fuzzyCandidates } from './queries/fuzzyCandidates'
import { handWordCount, leastSpan, type Parting, rankedEntries, type SearchDb, searchText, type SearchOptions, stretchStarts } from './queries/searchText'
import { thesaurusForms } from './queries/thesaurusForms'
import { warmTextSearch } from './queries/warmTextSearch'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const stamps = { created_at: 'c', updated_at: 'u' }
const persons: [id: string, given: string, surname: string][] = [
  ['jansen', 'Jan', 'Jansen'],
  ['janssen', 'Piet', 'Janssen'],
  ['jansz', 'Klaas', 'Jansz'],
  ['janssens', 'Anna', 'Janssens'],
  ['bakker', 'Sjoerd', 'Bakker'],
  ['molenaar', 'Geertje', 'Molenaar'],
  ['schwartz', 'Douwe', 'Schwartz'],
  ['schwartzkopf', 'Hendrik', 'Schwartzkopf'],
]

beforeEach(async () => {
  const rows: [string, Row][] = [
    ...persons.flatMap(([id, given, surname]): [string, Row][] => [
      ['persons', { id, ...stamps }],
      ['names', { id: `n-${id}`, person_id: id, given, surname, is_primary: 1 }],
    ]),
    ['places', { id: 'lwd', name: 'Leeuwarden' }],
    ['facts', { id: 'birth', owner_type: 'person', owner_id: 'jansen', type: 'BIRT', place_id: 'lwd', ...stamps }],
    ['sources', { id: 'dtb', title: 'Doopboek Leeuwarden 1750', author: 'Kerkeraad', ...stamps }],
    ['name_variants', { id: 'v1', kind: 'surname', canonical: 'Jansen', variant: 'Jansen', is_builtin: 0 }],
    ['name_variants', { id: 'v2', kind: 'surname', canonical: 'Jansen', variant: 'Janssen', is_builtin: 0 }],
    ['name_variants', { id: 'v3', kind: 'surname', canonical: 'Jansen', variant: 'Jansz', is_builtin: 0 }],
  ]
  await tree.db.executeBatch([...rows.map(([table, row]) => insertStatement(table, row)), ...searchIndexRebuildStatements()])
})

const found = async (text: string, options: SearchOptions = {}) => (await searchText(tree.db, text, options)).map((hit) => `${hit.entityType}:${hit.entityId}`).sort()

describe('full-text search', () => {
  it('finds the spellings of a thesaurus group as whole words, not longer words', async () => {
    expect(await found('jansz')).toEqual(['person:jansen', 'person:janssen', 'person:jansz'])
    expect(await found('jansz', { useThesaurus: false })).toEqual(['person:jansz'])
  })

  it('finds words that begin with the typed word or with its stem', async () => {
    // jansen stems to jans, which begins every one of them.
    expect(await found('Jansen', { useThesaurus: false })).toEqual(['person:jansen', 'person:janssen', 'person:janssens', 'person:jansz'])
    expect(await found('bakkerij')).toEqual(['person:bakker'])
    // molen has no stem, so it stays a prefix of its own.
    expect(await found('molen')).toEqual(['person:molenaar'])
    expect(await found('molenaarsche')).toEqual([])
  })

  it('finds a spelling of several words only as those words in a row', async () => {
    await tree.db.executeBatch([
      insertStatement('name_variants', { id: 'v4', kind: 'surname', canonical: 'Bakker', variant: 'De Bakker', is_builtin: 0 }),
      insertStatement('persons', { id: 'devries', ...stamps }),
      insertStatement('names', { id: 'n-devries', person_id: 'devries', given: 'Sjoerd', prefix: 'de', surname: 'Vries', is_primary: 1 }),
      insertStatement('persons', { id: 'debakker', ...stamps }),
      insertStatement('names', { id: 'n-debakker', person_id: 'debakker', given: 'Sjoerd', prefix: 'de', surname: 'Bakkerman', is_primary: 1 }),
      ...searchIndexRebuildStatements(),
    ])
    expect(await found('sjoerd bakker')).toEqual(['person:bakker', 'person:debakker'])
  })

  it('needs every word in the same entry', async () => {
    expect(await found('Jan Leeuwarden')).toEqual([])
    expect(await found('doopboek leeuw')).toEqual(['source:dtb'])
    expect(await found('leeuwarden')).toEqual(['fact:birth', 'place:lwd', 'source:dtb'])
  })

  it('gives the hit its person, its field and a snippet with the matches marked', async () => {
    expect(await searchText(tree.db, 'leeuwarden', { types: ['fact'] })).toEqual([
      { entityType: 'fact', entityId: 'birth', personId: 'jansen', field: 'place', snippet: '\u0001Leeuwarden\u0002' },
    ])
    expect(await searchText(tree.db, 'doopboek', { types: ['source'] })).toEqual([
      { entityType: 'source', entityId: 'dtb', personId: null, field: 'title', snippet: '\u0001Doopboek\u0002 Leeuwarden 1750' },
    ])
  })

  it('keeps only the given types and at most the limit', async () => {
    expect(await found('leeuwarden', { types: ['place', 'source'] })).toEqual(['place:lwd', 'source:dtb'])
    expect(await searchText(tree.db, 'jans', { limit: 2 })).toHaveLength(2)
  })

  // Typed text is split into words and every word quoted, so query syntax is just text.
  it.each([
    '"AND OR *',
    '"',
    '*',
    '(((',
    'jansen OR',
    'NEAR(jansen bakker)',
    'content: jansen AND',
    'entity_type:person',
    '-jansen',
    '^jansen',
    '{field content}: jansen',
    "jansen'; DROP TABLE persons; --",
    '\u0000\u0001',
    '؟ ‰ ㊀',
  ])('gives a list and never an error for %j', async (text) => {
    await expect(searchText(tree.db, text)).resolves.toBeInstanceOf(Array)
    await expect(searchText(tree.db, text, { useFuzzy: true })).resolves.toBeInstanceOf(Array)
  })

  it('finds the typed text as words inside query syntax', async () => {
    expect(await found('"AND OR *')).toEqual([])
    expect(await found('content: jansz')).toEqual([])
    expect(await found('NEAR(jansz)')).toEqual([])
    expect(await found('(jansz*')).toEqual(['person:jansen', 'person:janssen', 'person:jansz'])
  })

  it('is warmed on an open tree without changing what it finds', async () => {
    await expect(warmTextSearch(tree.db)).resolves.toBeUndefined()
    expect(await found('jansz')).toEqual(['person:jansen', 'person:janssen', 'person:jansz'])
  })

  it('also finds similar names of the tree when asked', async () => {
    expect(await found('schwarz')).toEqual([])
    expect(await found('schwarz', { useFuzzy: true })).toEqual(['person:schwartz'])
  })
})

describe('ranking', () => {
  const givens = ['Jan', 'Jan Jan', 'Jantje', 'Johannes', 'Hans', 'Jan Pieter', 'Pieter Jan Klaas', 'Klaas']
  const surnames = ['Jansen', 'de Vries', 'Bakker', 'Jan', 'van der Jan']

  beforeEach(async () => {
    const rows: [string, Row][] = Array.from({ length: 90 }, (_, i): [string, Row][] => [
      ['persons', { id: `r${i}`, ...stamps }],
      ['names', { id: `n-r${i}`, person_id: `r${i}`, given: givens[(i * 5) % givens.length], surname: surnames[(i * 3 + (i >> 3)) % surnames.length], is_primary: 1 }],
      ['facts', { id: `f${i}`, owner_type: 'person', owner_id: `r${i}`, type: 'RESI', description: i % 4 === 0 ? 'bij Jan' : 'bij de molen van Jan Bakker', ...stamps }],
    ]).flat()
    const group = ['Jan', 'Hans', 'Jantje'].map((variant, i): [string, Row] => ['name_variants', { id: `g${i}`, kind: 'given', canonical: 'Johannes', variant, is_builtin: 0 }])
    await tree.db.executeBatch([...[...rows, ...group].map(([table, row]) => insertStatement(table, row)), ...searchIndexRebuildStatements()])
  })

  // The same search through FTS5's own ordering of every match.
  const byRank: SearchDb = {
    query: (sql, params = []) =>
      sql.includes('best_bm25') ? tree.db.query(sql.replace("ORDER BY best_bm25(search_index, ?, 'search_index')", 'ORDER BY rank'), params.toSpliced(-2, 1)) : tree.db.query(sql, params),
    queryRows: (sql, params) => tree.db.queryRows(sql, params),
  }

  it.each<[string, SearchOptions]>([
    ['jan', {}],
    ['jan', { limit: 1 }],
    ['jan', { limit: 7 }],
    ['jan', { limit: 60 }],
    ['jan', { useThesaurus: false, limit: 12 }],
    ['jan bakker', { limit: 5 }],
    ['jan', { types: ['fact'], limit: 9 }],
    ['jan', { types: ['person'], limit: 9 }],
    ['johannes', { limit: 3 }],
  ])('orders the hits of %j (%j) as FTS5 ranks all matches', async (text, options) => {
    const ranked = await searchText(byRank, text, options)
    expect(ranked.length).toBeGreaterThan(0)
    expect(await searchText(tree.db, text, options)).toEqual(ranked)
  })

  // Many entries tie; the parts must give them back in rank's order of equal scores, rowid order.
  it.each<[string, string[], number]>([
    ['content : ("jan"* OR "johannes" OR "hans" OR "jantje")', [], 500],
    ['content : ("jan"* OR "johannes" OR "hans" OR "jantje")', [], 1],
    ['content : ("jan"* OR "johannes" OR "hans" OR "jantje")', [], 37],
    ['content : ("jan"*) AND content : ("bakker"* OR "bakk"*)', [], 11],
    ['content : ("jan"* OR "hans")', ['fact'], 29],
    ['content : ("jan"* OR "hans")', ['person', 'fact'], 0],
    // The command palette's kinds and limit; a kind of no entry at all.
    ['content : ("jan"* OR "johannes" OR "hans" OR "jantje")', ['fact', 'source', 'note', 'media', 'place'], 60],
    ['content : ("jan"*)', ['media'], 10],
    // A word in few entries, whose prefix term's count weighs in every score.
    ['content : ("klaa"* OR "jantje")', [], 40],
  ])('ranks %j (%j, limit %d) in parts side by side as rank does in one query', async (match, types, limit) => {
    const typeFilter = types.length === 0 ? '' : ` AND entity_type IN (${types.map(() => '?').join(', ')})`
    const ranked = await tree.db.query(
      `SELECT entity_type, entity_id, person_id, field, snippet(search_index, 4, char(1), char(2), '…', 12) AS snip FROM search_index WHERE search_index MATCH ?${typeFilter} ORDER BY rank LIMIT ?`,
      [match, ...types, limit],
    )
    // By remainders, and by stretches: empty ones, ones that start beyond the last entry or
    // before the first, and a stretch of one entry.
    const partings: Parting[] = [1, 2, 3, 4, 7, [40], [10, 45, 46], [1, 1000], [-3], [60, 60, 61, 62]]
    for (const parting of partings) {
      expect(await rankedEntries(tree.db, match, types, limit, parting), `parting ${JSON.stringify(parting)}`).toEqual(ranked)
      // Each match begins with the prefix term of a word, whose count the parts may be handed.
      const key = `key ${match} ${JSON.stringify(parting)}`
      await handWordCount(tree.db, key, /"(\w+)"\*/.exec(match)![1], parting)
      expect(await rankedEntries(tree.db, match, types, limit, parting, key), `parting ${JSON.stringify(parting)}, handed`).toEqual(ranked)
    }
  })

  it('puts the entries where the word weighs most first', async () => {
    const hits = await searchText(tree.db, 'jan', { types: ['fact'] })
    expect(hits.slice(0, 23).map((hit) => hit.snippet)).toEqual(Array(23).fill('bij \u0001Jan\u0002'))
    expect(hits[23].snippet).toBe('bij de molen van \u0001Jan\u0002 Bakker')
  })
})

describe('stretches of a parted search', () => {
  // Places named Dorp, with Sneek at the given places of the list: the index holds the place
  // names one after another, in the order of the list.
  async function placesWithSneekAt(count: number, at: readonly number[]): Promise<number[]> {
    const places = Array.from({ length: count }, (_, i) => insertStatement('places', { id: `pl${i}`, name: at.includes(i) ? 'Sneek' : `Dorp ${i}` }))
    await tree.db.executeBatch([...places, ...searchIndexRebuildStatements()])
    const rows = await tree.db.query<{ entry: number }>(`SELECT rowid AS entry FROM search_index WHERE search_index MATCH 'content : "sneek"' ORDER BY rowid`)
    return rows.map((row) => row.entry)
  }

  it.each([4, 6, 8])('cut the span from the first to the last entry of the word itself evenly into %d', async (parts) => {
    const [first, , last] = await placesWithSneekAt(leastSpan + 10, [0, 7, leastSpan + 4])
    expect(last - first).toBe(leastSpan + 4)
    const starts = await stretchStarts(tree.db, 'sneek', parts)
    expect(starts).toHaveLength(parts - 1)
    const steps = [first, ...starts!, last].slice(1).map((start, at) => start - [first, ...starts!][at])
    for (const step of steps) expect(Math.abs(step - (last - first) / parts)).toBeLessThanOrEqual(1)
  })

  it.each([
    ['a span of the least length', leastSpan, true],
    ['a span one shorter', leastSpan - 1, false],
  ])('are made for %s: %d', async (_, span, made) => {
    const [first, last] = await placesWithSneekAt(span + 2, [1, span + 1])
    expect(last - first).toBe(span)
    expect((await stretchStarts(tree.db, 'sneek', 4)) !== null).toBe(made)
  })

  // The tree as a large index on a back end of four readers: the search of one word is parted.
  const asLarge = (failing?: RegExp) => {
    const asked: string[] = []
    const answer = <T>(sql: string, read: () => Promise<T>) => {
      asked.push(sql)
      if (sql.includes('side_readers()')) return Promise.resolve([{ entries: 3_000_000, readers: 4 }] as never)
      if (failing?.test(sql)) return Promise.reject(new Error('database error: interrupted'))
      return read()
    }
    const db: SearchDb = {
      query: (sql, params) => answer(sql, () => tree.db.query(sql, params)),
      queryRows: (sql, params) => answer(sql, () => tree.db.queryRows(sql, params)),
    }
    return { db, asked }
  }

  it.each([
    ['counted in a share per stretch', undefined],
    ['ranked without a count when a share fails', /best_bm25_count_share/],
  ])('find the hits of one search of the whole index, %s', async (_, failing) => {
    await placesWithSneekAt(leastSpan + 10, [0, 5, 900, 2000, 3100, leastSpan + 4])
    const whole = await searchText(tree.db, 'sneek')
    expect(whole).toHaveLength(6)
    const { db, asked } = asLarge(failing)
    expect(await searchText(db, 'sneek')).toEqual(whole)
    expect(asked.filter((sql) => sql.includes('best_bm25_count_share'))).toHaveLength(4)
    expect(asked.filter((sql) => sql.includes('best_bm25_kept'))).toHaveLength(failing ? 0 : 4)
    // Each part is asked only once every share is in: none waits for a count, holding its reader.
    const firstPart = asked.findIndex((sql) => sql.includes('AS entry'))
    expect(asked.slice(firstPart).some((sql) => sql.includes('best_bm25_count'))).toBe(false)
  })

  it('are not made for a word found once or not at all, nor from longer words it begins', async () => {
    await placesWithSneekAt(leastSpan + 10, [3])
    expect(await stretchStarts(tree.db, 'sneek', 4)).toBeNull()
    expect(await stretchStarts(tree.db, 'dorp', 4)).not.toBeNull()
    expect(await stretchStarts(tree.db, 'dor', 4)).toBeNull()
  })
})

describe('similar names', () => {
  it('are within two edits or sound alike, never much longer or shorter, and only for words of four letters', async () => {
    const similar = await fuzzyCandidates(tree.db, ['jan', 'jansz', 'schwarz', 'molenar'])
    expect(Object.fromEntries([...similar].map(([word, names]) => [word, [...names].sort()]))).toEqual({
      jansz: ['jansen'],
      // Schwartz sounds alike; Schwartzkopf is five letters longer.
      schwarz: ['schwartz'],
      molenar: ['molenaar'],
    })
  })

  it('read nothing without a word of four letters', async () => {
    const reads: string[] = []
    const counted = { query: (sql: string, params?: unknown[]) => (reads.push(sql), tree.db.query(sql, params as never)) }
    expect(await fuzzyCandidates(counted as never, ['jan', 'of'])).toEqual(new Map())
    expect(reads).toEqual([])
  })
})

describe('thesaurus spellings', () => {
  it('give each word the spellings of every group that holds it, given names first, the word first and each spelling once', async () => {
    await tree.db.executeBatch(
      [
        { id: 'g1', kind: 'given', canonical: 'Jansz', variant: 'Jansz' },
        { id: 'g2', kind: 'given', canonical: 'Jansz', variant: 'Janszoon' },
        { id: 'g3', kind: 'place', canonical: 'Sneek', variant: 'Snits' },
        { id: 'g4', kind: 'surname', canonical: 'Müller', variant: 'Mueller' },
      ]
        .map((row) => insertStatement('name_variants', { ...row, is_builtin: 0 }))
        // The index holds every spelling, so none is left out.
        .concat([insertStatement('sources', { id: 'spellings', title: 'Janszoon Snits Sneek Mueller', ...stamps }), ...searchIndexRebuildStatements()]),
    )
    expect(Object.fromEntries(await thesaurusForms(tree.db, ['jansz', 'Snits', 'mueller', 'muller', 'pier']))).toEqual({
      jansz: ['jansz', 'janszoon', 'jansen', 'janssen'],
      snits: ['snits', 'sneek'],
      mueller: ['mueller', 'muller'],
      // The stored Müller is not lower-cased to muller by the database.
      muller: ['muller'],
      pier: ['pier'],
    })
  })

  it('leave out a spelling with a word the index lacks, never the word itself, and keep one the database cannot split', async () => {
    await tree.db.executeBatch(
      [
        ['Backer'],
        ['De Bakker'],
        ['Van Bakker'],
        ['Bakker-Molenaar'],
        ['Bakker-Smid'],
        ["Bakker's"],
        // Folded as the Backer the index lacks, though the database could not tell so of it.
        ['Bäcker'],
        ['Bakkerová'],
      ].map(([variant], at) => insertStatement('name_variants', { id: `b${at}`, kind: 'surname', canonical: 'Bakker', variant, is_builtin: 0 })),
    )
    await tree.db.executeBatch([insertStatement('persons', { id: 'debakker', ...stamps }), insertStatement('names', { id: 'n-debakker', person_id: 'debakker', given: 'Anna', prefix: 'de', surname: 'Bakker', is_primary: 1 }), ...searchIndexRebuildStatements()])
    const kept = ['bakker', 'de bakker', 'bakker-molenaar', 'bakkerova']
    expect(Object.fromEntries(await thesaurusForms(tree.db, ['bakker', 'backer', 'smid']))).toEqual({
      bakker: kept,
      // Lacking from the index, the typed word still comes first; its spellings the index holds follow.
      backer: ['backer', ...kept],
      smid: ['smid'],
    })
    // What is found stays: the held spellings find their entries, a word the index lacks nothing.
    expect(await found('backer')).toEqual(['person:bakker', 'person:debakker'])
    expect(await found('van bakker')).toEqual([])
    expect(await found('smid')).toEqual([])
    expect(await found('bakker smid')).toEqual([])
  })
})
