// Full-text search over the tree's index: each typed word matches words that begin
// with it or with its Dutch stem, its spellings from the thesaurus and, on request,
// similar names of the tree; every word must match in the same entry.
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { uuidV7 } from '@/tree/uuid'
import { dutchStem } from '../dutchStem'
import { matchExpression, type SearchTerm, wordClause } from '../matchExpression'
import { searchTokens } from '../searchTokens'
import { fuzzyCandidates, type VocabularySource } from './fuzzyCandidates'
import { thesaurusForms } from './thesaurusForms'

export type SearchEntityType = 'person' | 'fact' | 'place' | 'note' | 'source' | 'media' | 'link'

export interface SearchHit {
  entityType: SearchEntityType
  entityId: string
  personId: string | null
  field: string
  /** The content around the matches, each match between U+0001 and U+0002. */
  snippet: string
}

export interface SearchOptions {
  useThesaurus?: boolean
  useFuzzy?: boolean
  /** The tree's name words for similar names, such as a kept copy; read afresh when absent. */
  nameVocabulary?: VocabularySource
  /** The entity types to keep; absent or empty keeps all. */
  types?: readonly SearchEntityType[]
  limit?: number
}

const defaultLimit = 500
const snippetTokens = 12
/** An index of more entries than this is ranked in parts side by side, on the back end's readers. */
const partedAbove = 2_000_000
/** Where entity_type stands among the columns of search_index, counted from 0. */
const entityTypeColumn = 0

interface HitRow {
  entity_type: SearchEntityType
  entity_id: string
  person_id: string | null
  field: string
  snip: string
  [column: string]: SqlValue
}

/** A hit of one part as its values, with what places it among the hits of the other parts first. */
type PartRow = [entry: number, score: number, entity_type: SearchEntityType, entity_id: string, person_id: string | null, field: string, snip: string]

/** The back end's reads a search asks for: rows as records, and a part's rows as lists of values, which are quicker to write and read. */
export type SearchDb = Pick<TreeDb, 'query' | 'queryRows'>

/**
 * How the entries of a search are shared out among parts ranked side by side: a count of parts,
 * each taking the entries whose rowid leaves its remainder by that count (1: one query), or the
 * rowids where the stretches after the first begin, each part taking one stretch of the index.
 */
export type Parting = number | readonly number[]

/** A part: its stretch of rowids, which FTS5 takes, or a condition on the rowid. */
interface Part {
  stretch: string
  condition: string
  values: SqlValue[]
}

function partsOfParting(parting: Parting): Part[] {
  return typeof parting === 'number'
    ? Array.from({ length: parting }, (_, part) => ({ stretch: '', condition: 'rowid % ? = ?', values: [parting, part] }))
    : // FTS5 seeks its lists to a stretch's first rowid and stops after its last, so a part walks only its own entries.
      [
        { stretch: ' AND rowid < ?', condition: '', values: [parting[0]] },
        ...parting.slice(1).map((start, at) => ({ stretch: ' AND rowid >= ? AND rowid < ?', condition: '', values: [parting[at], start] })),
        { stretch: ' AND rowid >= ?', condition: '', values: [parting[parting.length - 1]] },
      ]
}

/**
 * The best `limit` entries matching `match`, best first, ranked in parts of the index side by side.
 * Each part keeps its own best `limit`; FTS5 ranks with figures of the whole index (rows, sizes and
 * each phrase's rows), so a part scores an entry as a single query would, and equal scores fall in
 * rowid order as under rank. With `countsKey` the parts take the count of the first term that
 * `handWordCount` hands under that key, and each leaves out the entries already beaten by the
 * best `limit` that all the parts have kept.
 */
export async function rankedEntries(db: SearchDb, match: string, types: readonly string[], limit: number, parting: Parting, countsKey?: string): Promise<HitRow[]> {
  const columns = `entity_type, entity_id, person_id, field, snippet(search_index, 4, char(1), char(2), '…', ${snippetTokens}) AS snip`
  const typeFilter = types.length === 0 ? '' : ` AND entity_type IN (${types.map(() => '?').join(', ')})`
  // best_bm25 (the back end's) orders as rank, FTS5's bm25, does, ties in index order, but
  // reads the size of only those entries that can still be among the first `limit`: a common
  // word matches a great many entries, and rank reads every one's size and sorts them all.
  // Given the table's name it reads those sizes from the index's size records itself.
  const best = `best_bm25(search_index, ?, 'search_index')`
  if (parting === 1 || (typeof parting !== 'number' && parting.length === 0)) {
    return db.query<HitRow>(`SELECT ${columns} FROM search_index WHERE search_index MATCH ?${typeFilter} ORDER BY ${best} LIMIT ?`, [match, ...types, limit, limit])
  }
  const parts = partsOfParting(parting)
  const partQuery = ({ stretch, condition, values }: Part): [string, SqlValue[]] => {
    const stretchValues = stretch === '' ? [] : values
    const conditionValues = condition === '' ? [] : values
    if (countsKey === undefined) {
      const where = typeFilter + (condition === '' ? '' : ` AND ${condition}`)
      return [`SELECT rowid AS entry, ${best} AS score, ${columns} FROM search_index WHERE search_index MATCH ?${stretch}${where} ORDER BY score LIMIT ?`, [limit, match, ...stretchValues, ...types, ...conditionValues, limit]]
    }
    // With a key, each part takes the counts handed under it (handWordCount) and leaves out the
    // rows that cannot be among the best `limit` of all the parts so far: their columns and
    // snippets are never made, nor their sizes read once other parts' rows beat their least
    // score. The score is asked only of a row that meets the part's condition, and the types are
    // the function's own to check, so each row it counts as kept is one the part keeps. It reads
    // a row's type only when the row's least score leaves it a chance, and more cheaply than a
    // condition on the type, which FTS5 would read for every entry of a common word.
    const typeArguments = types.length === 0 ? '' : `, ${entityTypeColumn}${', ?'.repeat(types.length)}`
    const kept = `best_bm25_kept(search_index, ?, 'search_index', ?${typeArguments})`
    const keptIf = condition === '' ? kept : `CASE WHEN ${condition} THEN ${kept} END`
    return [
      `SELECT rowid AS entry, ${kept} AS score, ${columns} FROM search_index WHERE search_index MATCH ?${stretch} AND ${keptIf} IS NOT NULL ORDER BY score LIMIT ?`,
      [limit, countsKey, ...types, match, ...stretchValues, ...conditionValues, limit, countsKey, ...types, limit],
    ]
  }
  const ranked = await Promise.all(parts.map((part) => db.queryRows<PartRow>(...partQuery(part))))
  return ranked
    .flat()
    .sort((a, b) => a[1] - b[1] || a[0] - b[0])
    .slice(0, limit)
    .map(([, , entity_type, entity_id, person_id, field, snip]) => ({ entity_type, entity_id, person_id, field, snip }))
}

/**
 * Counts the entries of the typed word's prefix term, the first term of its search, and hands the
 * count to the parts of that search under `key`. Every part would count it first over the whole
 * index, walking the entries of every word it begins. In stretches, each stretch is
 * counted side by side, as the parts will walk them, and the parts take the sum of the shares;
 * by remainders the whole list is counted once.
 */
export async function handWordCount(db: Pick<TreeDb, 'query'>, key: string, word: string, parting: Parting = 1): Promise<void> {
  const clause = wordClause([{ text: word, prefix: true }])
  if (typeof parting === 'number') {
    await db.query('SELECT best_bm25_counts(?, (SELECT count(*) FROM search_index WHERE search_index MATCH ?)) AS handed', [key, clause])
    return
  }
  const stretches = partsOfParting(parting)
  await Promise.all(
    stretches.map(({ stretch, values }) =>
      db.query(`SELECT best_bm25_count_share(?, ?, (SELECT count(*) FROM search_index WHERE search_index MATCH ?${stretch})) AS handed`, [key, stretches.length, clause, ...values]),
    ),
  )
}

/** Below this many rowids between a word's first and last entry, its stretches would say little of where its other terms lie. */
export const leastSpan = 4096

/**
 * Where the stretches of a search of `word` in `parts` parts begin: the span from the first to the
 * last entry holding the word itself, cut evenly. Its entries lie where its longer words and spellings do
 * (names among names, places among places), and the ends of one word's list are found at once,
 * where the list of all words it begins is built whole first. Nothing when the span is too short;
 * then the parts share the entries by remainders.
 */
export async function stretchStarts(db: Pick<TreeDb, 'query'>, word: string, parts: number): Promise<number[] | null> {
  const end = (order: string) => `(SELECT rowid FROM search_index WHERE search_index MATCH ?1 ORDER BY rowid ${order} LIMIT 1)`
  const [span] = await db.query<{ first: number | null; last: number | null }>(`SELECT ${end('ASC')} AS first, ${end('DESC')} AS last`, [wordClause([{ text: word, prefix: false }])])
  if (span?.first == null || span.last == null || span.last - span.first < leastSpan) return null
  const { first, last } = span
  return Array.from({ length: parts - 1 }, (_, at) => first + Math.round(((last - first) * (at + 1)) / parts))
}

// Asked once for each open tree: it only chooses how to rank, never what is found, so an
// index that grows or shrinks past the mark later is still searched right.
const partCounts = new WeakMap<object, Promise<number>>()

/**
 * How many parts a search of one word in the tree is ranked in: one on a smaller index; on a
 * large one, as many as the back end has readers to run them side by side.
 */
export function partsOf(db: Pick<TreeDb, 'query'>): Promise<number> {
  let parts = partCounts.get(db)
  if (parts === undefined) {
    parts = db
      .query<{ entries: number | null; readers: number }>('SELECT max(id) AS entries, side_readers() AS readers FROM search_index_docsize')
      .then(([size]) => (size !== undefined && (size.entries ?? 0) > partedAbove ? size.readers : 1))
    // A failed read is asked again by the next search.
    parts.catch(() => partCounts.delete(db))
    partCounts.set(db, parts)
  }
  return parts
}

function termsOf(word: string, spellings: readonly string[], similar: readonly string[]): SearchTerm[] {
  const terms: SearchTerm[] = [{ text: word, prefix: true }]
  const stem = dutchStem(word)
  if (stem !== null) terms.push({ text: stem, prefix: true })
  // A spelling of several words ("De Bakker") is one phrase: its words one after another.
  for (const form of spellings) {
    const phrase = searchTokens(form).join(' ')
    if (phrase !== '' && phrase !== word) terms.push({ text: phrase, prefix: false })
  }
  for (const candidate of similar) terms.push({ text: candidate, prefix: false })
  return terms
}

/** The entries whose content holds every word of the text, best first; a text without words finds nothing. */
export async function searchText(db: SearchDb, text: string, options: SearchOptions = {}): Promise<SearchHit[]> {
  const { useThesaurus = true, useFuzzy = false, nameVocabulary, types = [], limit = defaultLimit } = options
  const words = searchTokens(text)
  if (words.length === 0) return []
  const none = new Map<string, string[]>()
  // In parts only for one word on a large index: each part walks the lists of its own entries and
  // scores them; the entries that hold every one of several words are few, one word's are all scored.
  const parts = words.length === 1 ? await partsOf(db) : 1
  const parted = parts > 1
  const stretching = parted ? stretchStarts(db, words[0], parts) : Promise.resolve(null)
  // The count is asked as soon as the stretches are known, beside the spellings; a failed one
  // leaves the parts to rank without it, each counting for itself.
  const countsKey = parted ? uuidV7() : undefined
  const handing =
    countsKey === undefined
      ? Promise.resolve(undefined)
      : stretching.then((starts) => handWordCount(db, countsKey, words[0], starts ?? parts)).then(
          () => countsKey,
          () => undefined,
        )
  const [spellings, similar, starts] = await Promise.all([useThesaurus ? thesaurusForms(db, words) : none, useFuzzy ? fuzzyCandidates(db, words, nameVocabulary) : none, stretching])
  const clauses = words.map((word) => termsOf(word, spellings.get(word) ?? [], similar.get(word) ?? []))
  // Every part waits for the count before it scores, holding its reader; asked after it, the
  // parts leave every reader to the count's shares.
  const rows = await rankedEntries(db, matchExpression(clauses), types, limit, starts ?? parts, await handing)
  return rows.map((row) => ({ entityType: row.entity_type, entityId: row.entity_id, personId: row.person_id, field: row.field, snippet: row.snip }))
}
