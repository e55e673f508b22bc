// The open tree's name vocabulary, read once and kept until told the names may have
// changed: reading every name of a large tree costs far more than comparing with them.
import type { TreeDb } from '@/tree/TreeDb'
import { readNameVocabulary, type NameVocabulary } from './queries/nameVocabulary'

type VocabularyDb = Pick<TreeDb, 'query'>

export class NameVocabularyCache {
  private kept: { db: VocabularyDb; vocabulary: Promise<NameVocabulary> } | null = null

  /** The vocabulary of `db`; another tree replaces the kept one. */
  of(db: VocabularyDb): Promise<NameVocabulary> {
    if (this.kept?.db === db) return this.kept.vocabulary
    const kept = { db, vocabulary: readNameVocabulary(db) }
    this.kept = kept
    // A failed read is tried again next time instead of being kept.
    kept.vocabulary.catch(() => {
      if (this.kept === kept) this.kept = null
    })
    return kept.vocabulary
  }

  forget(): void {
    this.kept = null
  }
}
