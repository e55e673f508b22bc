// Another room may offer the query mode a translator that turns a sentence into the query
// being edited; the form for it is the search panel's own.
import type { PersonQuery } from '@/records/personQueries/personQuery'

export interface QueryTranslation {
  ast: PersonQuery
  /** Parts of the sentence the translation left out. */
  untranslated: readonly string[]
  explanation: string
}

export interface QueryTranslator {
  id: string
  /** Whether the query mode offers the form now. */
  shown: () => boolean
  /** A translation runs; the form waits for it. */
  busy: () => boolean
  maxSentenceLength: number
  /** Null when there is nothing to take: a translation already runs, the user declined or it failed. */
  translate(sentence: string): Promise<QueryTranslation | null>
}

declare module '@/shell/contributions/slots' {
  interface SlotTypes {
    'search.queryTranslators': QueryTranslator
  }
}
