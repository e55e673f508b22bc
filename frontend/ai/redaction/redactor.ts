// One redactor serves one payload or text: it hands out pseudonyms in order of first
// use, so a person, place or date keeps the same one throughout, and records what each
// stands for so that names can be put back into the answer.
import { dateMentions } from './dateMentions'
import { FormMatcher, normaliseForm, replaceMatches, type FormMatch } from './formMatcher'
import type { ProtectionRegistry } from './protectionRegistry'
import { pseudonymLetters } from './pseudonymLetters'
import { sentenceSpans, withoutSentences, type TextSpan } from './sentences'

/** `pseudonym` puts a stand-in name in place of a protected person; `omit` leaves him or her out. */
export type RedactionMode = 'pseudonym' | 'omit'

interface Hit extends TextSpan {
  pseudonym: () => string
}

const overlaps = (a: TextSpan, b: TextSpan): boolean => a.start < b.end && a.end > b.start

export class Redactor {
  /** Each pseudonym handed out, to what it stands for. */
  readonly pseudonyms = new Map<string, string>()
  readonly personAlias = new Map<string, string>()
  /** By place name: two places of one name are one place to the reader. */
  readonly placeAlias = new Map<string, string>()
  /** By the date as stored, however it was written. */
  readonly dateAlias = new Map<string, string>()
  private readonly matcher: FormMatcher
  private readonly placeMatchers = new Map<string, { matcher: FormMatcher; names: Map<string, string> }>()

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

  /** The pseudonym stands for the date as first written. */
  datePseudonym(stored: string, written: string): string {
    let alias = this.dateAlias.get(stored)
    if (alias === undefined) {
      alias = `Datum ${pseudonymLetters(this.dateAlias.size)}`
      this.dateAlias.set(stored, alias)
      this.pseudonyms.set(alias, written)
    }
    return alias
  }

  /**
   * Free text with every protected person's name and full date replaced by a pseudonym,
   * or with the sentences that hold one left out; null for no text, a blank one, or one
   * wholly left out. In a sentence that names a protected person, the places of his or
   * her facts are replaced too: elsewhere a place name says nothing about anyone.
   */
  scrub(text: unknown): string | null {
    if (typeof text !== 'string' || text.trim() === '') return null
    const names = this.matcher.matches(text)
    const dates = this.protectedDates(text)
    if (names.length === 0 && dates.length === 0) return text
    if (this.mode === 'omit') return withoutSentences(text, [...names, ...dates])
    // The matcher knows only the registry's forms, so every hit names a person.
    const personHits = names.map((hit): Hit => ({ ...hit, pseudonym: () => this.personPseudonym(this.registry.forms.get(hit.form)!) }))
    const dateHits = dates.map((hit): Hit => ({ ...hit, pseudonym: () => this.datePseudonym(hit.stored, text.slice(hit.start, hit.end)) }))
    const taken = [...personHits, ...dateHits]
    const placeHits = this.placesNear(text, names).filter((hit) => !taken.some((other) => overlaps(hit, other)))
    const hits = [...taken, ...placeHits].sort((a, b) => a.start - b.start)
    return replaceMatches(text, hits, (hit) => hit.pseudonym())
  }

  private protectedDates(text: string) {
    const dates = this.registry.dates
    return dates && dates.size > 0 ? dateMentions(text).filter((mention) => dates.has(mention.stored)) : []
  }

  /** The places of each named person's facts, in the sentences that name him or her. */
  private placesNear(text: string, names: readonly FormMatch[]): Hit[] {
    if (names.length === 0 || !this.registry.places?.size) return []
    const sentences = sentenceSpans(text)
    const hits: Hit[] = []
    for (const name of names) {
      const places = this.placeMatcher(this.registry.forms.get(name.form)!)
      if (!places) continue
      for (const sentence of sentences.filter((span) => overlaps(span, name))) {
        for (const hit of places.matcher.matches(text.slice(sentence.start, sentence.end))) {
          const placeName = places.names.get(hit.form)!
          const found = { start: sentence.start + hit.start, end: sentence.start + hit.end, pseudonym: () => this.placePseudonym(placeName) }
          if (!hits.some((other) => overlaps(other, found))) hits.push(found)
        }
      }
    }
    return hits
  }

  private placeMatcher(personId: string) {
    let places = this.placeMatchers.get(personId)
    if (!places) {
      const names = new Map((this.registry.places?.get(personId) ?? []).map((name) => [normaliseForm(name), name]))
      if (names.size === 0) return null
      places = { matcher: new FormMatcher(names.keys()), names }
      this.placeMatchers.set(personId, places)
    }
    return places
  }
}
