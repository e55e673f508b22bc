// The structured payload about persons and facts: protected persons appear under a
// pseudonym with only the bare outline of their facts (type, year, place stand-in,
// witnesses), or not at all; every free text of the others passes the redactor.
import { displayName } from '@/records/names'
import { yearOfDatePart } from '@/records/privacy'
import { emptyPayloadStats, type AiPayloadStats } from './payloadMapping'
import { targetKey, type PayloadCitation, type PayloadFact, type PayloadParticipant, type PayloadRecords } from './queries/loadPayloadRecords'
import type { Redactor } from './redactor'

type Entry = Record<string, unknown>

/** The entry without the keys whose value is null or absent. */
function present(entry: Entry): Entry {
  return Object.fromEntries(Object.entries(entry).filter(([, value]) => value !== null && value !== undefined))
}

export interface StructuredPayload {
  text: string
  persons: Record<string, string>
  facts: Record<string, string>
  stats: AiPayloadStats
}

class PayloadBuilder {
  readonly stats = emptyPayloadStats()
  readonly personRefs: Record<string, string> = {}
  readonly factRefs: Record<string, string> = {}
  private persons = 0
  private facts = 0

  constructor(
    private readonly records: PayloadRecords,
    private readonly redactor: Redactor,
  ) {}

  personRef(personId: string): string {
    const ref = `P${++this.persons}`
    this.personRefs[ref] = personId
    return ref
  }

  factRef(factId: string): string {
    const ref = `F${++this.facts}`
    this.factRefs[ref] = factId
    return ref
  }

  notesOf(type: 'person' | 'fact', id: string): string[] {
    return this.records.notes.get(targetKey(type, id)) ?? []
  }

  skipNotes(type: 'person' | 'fact', id: string): void {
    this.stats.notesSkipped += this.notesOf(type, id).length
  }

  /** The redacted notes; those left out whole count as not sent. */
  sentNotes(type: 'person' | 'fact', id: string): string[] | null {
    const sent: string[] = []
    for (const note of this.notesOf(type, id)) {
      const text = this.redactor.scrub(note)
      if (text !== null) sent.push(text)
      else if (note.trim() !== '') this.stats.notesSkipped++
    }
    return sent.length > 0 ? sent : null
  }

  sources(type: 'person' | 'fact', id: string): Entry[] | null {
    const scrub = (citation: PayloadCitation) =>
      present({ source: this.redactor.scrub(citation.title), page: this.redactor.scrub(citation.page), text: this.redactor.scrub(citation.text) })
    const sources = (this.records.citations.get(targetKey(type, id)) ?? []).map(scrub).filter((entry) => Object.keys(entry).length > 0)
    return sources.length > 0 ? sources : null
  }

  witnesses(fact: PayloadFact, ownerProtected: boolean): Entry[] {
    return (this.records.participants.get(fact.id) ?? []).flatMap((participant): Entry[] => {
      if (this.redactor.isProtected(participant.person_id)) {
        if (this.redactor.mode === 'omit') return []
        return [{ role: participant.role, name: this.redactor.personPseudonym(participant.person_id!) }]
      }
      if (ownerProtected) return [{ role: participant.role }]
      return [this.fullWitness(participant)]
    })
  }

  fullWitness(participant: PayloadParticipant): Entry {
    const scrub = (text: string | null) => this.redactor.scrub(text)
    return {
      role: participant.role,
      ...present({ name: scrub(participant.name_text), relation: scrub(participant.relation_text), age: scrub(participant.age_text), note: scrub(participant.note) }),
    }
  }

  placeName(fact: PayloadFact): string | null {
    return fact.place_id === null ? null : (this.records.placeNames.get(fact.place_id) ?? null)
  }

  fullFact(fact: PayloadFact): Entry {
    const scrub = (text: string | null) => this.redactor.scrub(text)
    return present({
      ref: this.factRef(fact.id),
      type: fact.type,
      customType: scrub(fact.custom_type),
      dateKind: fact.date_kind === 'none' ? null : fact.date_kind,
      date1: fact.date1,
      date2: fact.date2,
      dateText: scrub(fact.date_text),
      place: scrub(this.placeName(fact)),
      address: scrub(fact.address),
      description: scrub(fact.description),
      cause: scrub(fact.cause),
      age: scrub(fact.age_text),
      witnesses: this.witnesses(fact, false),
      sources: this.sources('fact', fact.id),
      notes: this.sentNotes('fact', fact.id),
    })
  }

  reducedFact(fact: PayloadFact): Entry {
    this.skipNotes('fact', fact.id)
    const place = this.placeName(fact)
    return present({
      ref: this.factRef(fact.id),
      type: fact.type,
      customType: this.redactor.scrub(fact.custom_type),
      year: yearOfDatePart(fact.date1),
      place: place === null ? null : this.redactor.placePseudonym(place),
      witnesses: this.witnesses(fact, true),
    })
  }

  /** The person's entry, or null when a protected person is left out. */
  person(id: string, sex: string): Entry | null {
    const facts = this.records.personFacts.get(id) ?? []
    if (this.redactor.isProtected(id)) {
      this.stats.protectedPersons++
      this.skipNotes('person', id)
      if (this.redactor.mode === 'omit') {
        this.stats.omitted++
        for (const fact of facts) this.skipNotes('fact', fact.id)
        return null
      }
      this.stats.persons++
      const ref = this.personRef(id)
      return { ref, name: this.redactor.personPseudonym(id), sex, facts: facts.map((fact) => this.reducedFact(fact)), protected: true }
    }
    this.stats.persons++
    const ref = this.personRef(id)
    const name = this.records.names.get(id)
    return {
      ref,
      name: name ? this.redactor.scrub(displayName(name)) : null,
      sex,
      facts: facts.map((fact) => this.fullFact(fact)),
      ...present({ notes: this.sentNotes('person', id), sources: this.sources('person', id) }),
    }
  }

  /** A fact asked for besides the persons' own, or null when it is left out. */
  extraFact(fact: PayloadFact): Entry | null {
    const owners = fact.owner_type === 'relationship' ? (this.records.partners.get(fact.owner_id) ?? []) : [fact.owner_id]
    if (!owners.some((owner) => this.redactor.isProtected(owner))) return this.fullFact(fact)
    if (this.redactor.mode === 'pseudonym') return this.reducedFact(fact)
    this.skipNotes('fact', fact.id)
    return null
  }
}

/** The JSON text of the payload, with what its references stand for and what was held back. */
export function structuredPayload(records: PayloadRecords, redactor: Redactor): StructuredPayload {
  const builder = new PayloadBuilder(records, redactor)
  const persons = records.persons.flatMap((person) => builder.person(person.id, person.sex) ?? [])
  const facts = records.extraFacts.flatMap((fact) => builder.extraFact(fact) ?? [])
  const text = JSON.stringify(facts.length > 0 ? { persons, facts } : { persons })
  return { text, persons: builder.personRefs, facts: builder.factRefs, stats: builder.stats }
}
