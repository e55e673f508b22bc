// Full-text search over the tree's index: each typed word matches words that begin
// with it or with its Dutch stem, its spellings from the thesaurus and, on request,
// similar names of the tree; every word must match in the same entry.
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { dutchStem } from '../dutchStem'
import { matchExpression, type SearchTerm } from '../matchExpression'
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

interface HitRow {
  entity_type: SearchEntityType
  entity_id: string
  person_id: string | null
  field: string
  snip: string
  [column: string]: SqlValue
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
export async function searchText(db: Pick<TreeDb, 'query'>, text: string, options: SearchOptions = {}): Promise<SearchHit[]> {
  const { useThesaurus = true, useFuzzy = false, nameVocabulary, types = [], limit = defaultLimit } = options
  const words = searchTokens(text)
  if (words.length === 0) return []
  const none = new Map<string, string[]>()
  const [spellings, similar] = await Promise.all([useThesaurus ? thesaurusForms(db, words) : none, useFuzzy ? fuzzyCandidates(db, words, nameVocabulary) : none])
  const clauses = words.map((word) => termsOf(word, spellings.get(word) ?? [], similar.get(word) ?? []))
  const typeFilter = types.length === 0 ? '' : ` AND entity_type IN (${types.map(() => '?').join(', ')})`
  // best_bm25 (the back end's) orders as rank, FTS5's bm25, does, ties in index order, but
  // reads the size of only those entries that can still be among the first `limit`: a common
  // word matches a great many entries, and rank reads every one's size and sorts them all.
  // Given the table's name it reads those sizes from the index's size records itself.
  const rows = await db.query<HitRow>(
    `SELECT entity_type, entity_id, person_id, field, snippet(search_index, 4, char(1), char(2), '…', ${snippetTokens}) AS snip ` +
      `FROM search_index WHERE search_index MATCH ?${typeFilter} ORDER BY best_bm25(search_index, ?, 'search_index') LIMIT ?`,
    [matchExpression(clauses), ...types, limit, limit],
  )
  return rows.map((row) => ({ entityType: row.entity_type, entityId: row.entity_id, personId: row.person_id, field: row.field, snippet: row.snip }))
}
