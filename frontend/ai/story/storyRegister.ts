// The numbered register a life story is written from: the person's facts and
// relations (F1, F2, …), historical background (H1, …) and what is not known. It is
// all the AI gets, and afterwards the legend of the story.
import { historicalEvents, historicalEventsInRange } from '@/charts/timeline/historicalEvents'
import { formatGenDate, genDateFromColumns } from '@/records/dates'
import { factTypeLabel } from '@/records/facts/factLabel'
import { protectedPersonIds } from '@/records/privacy'
import type { TreeDb } from '@/tree/TreeDb'
import type { RedactionMode } from '../redaction/redactor'
import { loadStoryRecords, type StoryFactRow, type StoryRecords } from './queries/storyRecords'
import { participantRoleWord, registerWords, type RegisterWord, type StoryLanguage } from './registerWords'

export interface RegisterPerson {
  role: string
  name?: string
  protected?: true
}

export interface RegisterFact {
  ref: string
  what: string
  date?: string
  year?: number
  age?: number
  place?: string
  description?: string
  cause?: string
  persons?: RegisterPerson[]
  sources?: string[]
}

export interface RegisterHistory {
  ref: string
  event: string
  years: string
  description?: string
  verified: false
}

export interface StoryRegister {
  language: StoryLanguage
  subject: { name: string; sex: string; born?: number; died?: number }
  facts: RegisterFact[]
  history: RegisterHistory[]
  unknown: string[]
}

export interface RegisterRef {
  ref: string
  kind: 'relation' | 'fact' | 'history'
  factId: string | null
  eventId?: string
}

export interface RegisterOptions {
  language: StoryLanguage
  history: boolean
  mode: RedactionMode
  protectedIds: ReadonlySet<string>
}

export type StoryRefusal = 'missing' | 'living'

/** Why no story is written for this person, or null. */
export async function storyRefusal(db: Pick<TreeDb, 'query'>, personId: string, now: Date): Promise<StoryRefusal | null> {
  const [person] = await db.query('SELECT id FROM persons WHERE id = ?', [personId])
  if (!person) return 'missing'
  return (await protectedPersonIds(db, { now })).has(personId) ? 'living' : null
}

/** A place and the places above it, at most this many names. */
const placeLevels = 8

const historyCount = 8

function placeText(records: StoryRecords, placeId: string | null): string | undefined {
  const names: string[] = []
  let id = placeId
  while (id !== null && names.length < placeLevels) {
    const place = records.places.get(id)
    if (!place) break
    names.push(place.name)
    id = place.parentId
  }
  return names.length ? names.join(', ') : undefined
}

/** The entry with every absent value, empty text and empty list left out, in the register's field order. */
function compact(entry: RegisterFact): RegisterFact {
  const kept: Record<string, unknown> = {}
  for (const [key, value] of Object.entries(entry)) {
    if (value === undefined || value === null) continue
    if (typeof value === 'string' && value.trim() === '') continue
    if (Array.isArray(value) && value.length === 0) continue
    kept[key] = value
  }
  return kept as unknown as RegisterFact
}

const firstYear = (text: string): number | undefined => {
  const match = /\d{3,4}/.exec(text)
  return match ? Number(match[0]) : undefined
}

class RegisterBuilder {
  readonly facts: RegisterFact[] = []
  readonly refs: RegisterRef[] = []
  private readonly used = new Set<string>()
  private readonly ages = new Map<string, number>()

  constructor(
    private readonly records: StoryRecords,
    private readonly options: RegisterOptions,
  ) {
    for (const item of records.timeline.items) if (item.age) this.ages.set(item.factId, item.age.years)
  }

  word(key: RegisterWord): string {
    return registerWords[this.options.language][key]
  }

  /** Null when the person is protected and the mode leaves such persons out. */
  person(role: string, personId: string | null, nameText?: string | null): RegisterPerson | null {
    if (personId && this.options.protectedIds.has(personId)) return this.options.mode === 'omit' ? null : { role, protected: true }
    const name = (personId ? this.records.names.get(personId) : undefined) ?? nameText?.trim()
    return name ? { role, name } : { role }
  }

  private add(entry: Omit<RegisterFact, 'ref'>, kind: RegisterRef['kind'], factId: string | null): void {
    const ref = `F${this.facts.length + 1}`
    this.facts.push(compact({ ref, ...entry }))
    this.refs.push({ ref, kind, factId })
    if (factId) this.used.add(factId)
  }

  has(factId: string): boolean {
    return this.used.has(factId)
  }

  relation(what: string, persons: RegisterPerson[]): void {
    this.add({ what, persons }, 'relation', null)
  }

  /** An ordinary entry; `concerns` is the other person it is about (partner, child), who may be protected. */
  fact(fact: StoryFactRow, what: string, persons: (RegisterPerson | null)[], concerns: string | null = null): void {
    const { language } = this.options
    const date = genDateFromColumns(fact)
    const year = date.kind === 'none' ? undefined : firstYear(formatGenDate(date, 'en', 'short'))
    const named = persons.filter((person): person is RegisterPerson => person !== null)
    if (concerns && this.options.protectedIds.has(concerns)) {
      this.add({ what, year, persons: named }, 'fact', fact.id)
      return
    }
    const sources = (this.records.citations.get(fact.id) ?? []).map((citation) => [citation.title?.trim(), citation.page?.trim()].filter(Boolean).join(', '))
    this.add(
      {
        what,
        date: date.kind === 'none' ? undefined : formatGenDate(date, language, 'long'),
        year,
        age: this.ages.get(fact.id),
        place: placeText(this.records, fact.place_id),
        description: fact.description ?? undefined,
        cause: fact.cause ?? undefined,
        persons: named,
        sources: sources.filter((source) => source !== ''),
      },
      'fact',
      fact.id,
    )
  }

  participants(factId: string): (RegisterPerson | null)[] {
    return (this.records.participants.get(factId) ?? []).map((row) => this.person(participantRoleWord(row.role, this.options.language), row.person_id, row.name_text))
  }
}

function unknownList(records: StoryRecords, word: (key: RegisterWord) => string): string[] {
  const unknown: string[] = []
  const check = (tags: readonly string[], whole: RegisterWord, date: RegisterWord, place: RegisterWord) => {
    const fact = records.ownFacts.find((row) => tags.includes(row.type))
    if (!fact) unknown.push(word(whole))
    else {
      if (genDateFromColumns(fact).kind === 'none') unknown.push(word(date))
      if (!fact.place_id) unknown.push(word(place))
    }
  }
  check(['BIRT', 'CHR', 'BAPM'], 'birth', 'birthDate', 'birthPlace')
  check(['DEAT', 'BURI', 'CREM'], 'death', 'deathDate', 'deathPlace')
  if (records.parents.length === 0) unknown.push(word('parentsUnknown'))
  return unknown
}

function historyEntries(records: StoryRecords): { history: RegisterHistory[]; refs: RegisterRef[] } {
  const { birthYear, deathYear, toYear, regions } = records.timeline
  if (birthYear === null) return { history: [], refs: [] }
  const events = historicalEventsInRange(historicalEvents, birthYear, deathYear ?? toYear ?? birthYear, regions).slice(0, historyCount)
  return {
    history: events.map((event, index) => ({
      ref: `H${index + 1}`,
      event: event.title,
      years: event.to === undefined || event.to === event.from ? String(event.from) : `${event.from}–${event.to}`,
      ...(event.description ? { description: event.description } : {}),
      verified: false,
    })),
    refs: events.map((event, index) => ({ ref: `H${index + 1}`, kind: 'history', factId: null, eventId: event.id })),
  }
}

/** The register of one person, or null when the person does not exist. */
export async function buildStoryRegister(
  db: Pick<TreeDb, 'query'>,
  personId: string,
  options: RegisterOptions,
): Promise<{ register: StoryRegister; refs: RegisterRef[] } | null> {
  const records = await loadStoryRecords(db, personId)
  if (!records) return null
  const { language } = options
  const builder = new RegisterBuilder(records, options)
  const word = (key: RegisterWord) => builder.word(key)
  const partnerOf = new Map<string, string | null>()
  for (const relationship of records.relationships) for (const fact of relationship.facts) partnerOf.set(fact.id, relationship.partnerId)
  const label = (fact: StoryFactRow) => factTypeLabel(fact.type, fact.custom_type, language)
  const partner = (partnerId: string | null) => (partnerId ? builder.person(word('partnerRole'), partnerId) : null)

  if (records.parents.length > 0) {
    const roleOf = (sex: string) => word(sex === 'M' ? 'father' : sex === 'F' ? 'mother' : 'parent')
    const parents = records.parents.map((parent) => builder.person(roleOf(parent.sex), parent.id)).filter((person): person is RegisterPerson => person !== null)
    if (parents.length > 0) builder.relation(word('parents'), parents)
  }

  const ownFact = (fact: StoryFactRow) => builder.fact(fact, label(fact), builder.participants(fact.id))
  const relationFact = (fact: StoryFactRow) => {
    const partnerId = partnerOf.get(fact.id) ?? null
    builder.fact(fact, label(fact), [partner(partnerId), ...builder.participants(fact.id)], partnerId)
  }
  for (const item of records.timeline.items) {
    const fact = records.facts.get(item.factId)
    if (!fact || builder.has(fact.id)) continue
    if (item.kind === 'fact') ownFact(fact)
    else if (item.kind === 'marriage') relationFact(fact)
    else {
      const child = item.personId
      if (options.protectedIds.has(child) && options.mode === 'omit') continue
      builder.fact(fact, word('childBirth'), [builder.person(word('child'), child)], child)
    }
  }
  for (const fact of records.ownFacts) if (!builder.has(fact.id)) ownFact(fact)
  for (const relationship of records.relationships) for (const fact of relationship.facts) if (!builder.has(fact.id)) relationFact(fact)
  for (const relationship of records.relationships) {
    if (relationship.facts.length > 0 || !relationship.partnerId) continue
    const person = partner(relationship.partnerId)
    if (person) builder.relation(word('partner'), [person])
  }

  const { birthYear, deathYear } = records.timeline
  const history = options.history ? historyEntries(records) : { history: [], refs: [] }
  const register: StoryRegister = {
    language,
    subject: {
      name: records.names.get(personId) ?? '?',
      sex: records.person.sex,
      ...(birthYear === null ? {} : { born: birthYear }),
      ...(deathYear === null ? {} : { died: deathYear }),
    },
    facts: builder.facts,
    history: history.history,
    unknown: unknownList(records, word),
  }
  return { register, refs: [...builder.refs, ...history.refs] }
}
