// One redactor serves one payload or text: it hands out pseudonyms in order of first
// use, so a person or place keeps the same one throughout, and records what each
// stands for so that names can be put back into the answer.
import { FormMatcher, replaceMatches } from './formMatcher'
import type { ProtectionRegistry } from './protectionRegistry'
import { pseudonymLetters } from './pseudonymLetters'
import { withoutSentences } from './sentences'

/** `pseudonym` puts a stand-in name in place of a protected person; `omit` leaves him or her out. */
export type RedactionMode = 'pseudonym' | 'omit'

export class Redactor {
  /** Each pseudonym handed out, to what it stands for. */
  readonly pseudonyms = new Map<string, string>()
  readonly personAlias = new Map<string, string>()
  /** By place name: two places of one name are one place to the reader. */
  readonly placeAlias = new Map<string, string>()
  private readonly matcher: FormMatcher

  constructor(
    readonly registry: ProtectionRegistry,
    readonly mode: RedactionMode = 'pseudonym',
  ) {
    this.matcher = new FormMatcher(registry.forms.keys())
  }

  isProtected(personId: string | null | undefined): boolean {
    return typeof personId === 'string' && this.registry.protectedIds.has(personId)
  }

  personPseudonym(personId: string): string {
    let alias = this.personAlias.get(personId)
    if (alias === undefined) {
      alias = `Persoon ${pseudonymLetters(this.personAlias.size)}`
      this.personAlias.set(personId, alias)
      this.pseudonyms.set(alias, this.registry.names.get(personId) || alias)
    }
    return alias
  }

  placePseudonym(placeName: string): string {
    let alias = this.placeAlias.get(placeName)
    if (alias === undefined) {
      alias = `Plaats ${pseudonymLetters(this.placeAlias.size)}`
      this.placeAlias.set(placeName, alias)
      this.pseudonyms.set(alias, placeName)
    }
    return alias
  }

  /**
   * Free text with every protected person's name replaced by a pseudonym, or with the
   * sentences that name one left out; null for no text, a blank one, or one wholly left out.
   */
  scrub(text: unknown): string | null {
    if (typeof text !== 'string' || text.trim() === '') return null
    const hits = this.matcher.matches(text)
    if (hits.length === 0) return text
    if (this.mode === 'omit') return withoutSentences(text, hits)
    // The matcher knows only the registry's forms, so every hit names a person.
    return replaceMatches(text, hits, (hit) => this.personPseudonym(this.registry.forms.get(hit.form)!))
  }
}
