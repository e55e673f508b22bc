// Everything the person view reads for one chunk of persons. The reads that do not wait
// for each other's answers are sent together, so the back end's work and the channel's
// round trips overlap.
import { chunked } from '@/tree/idChunks'
import { chunkReads, factChunkSize, factReads, rangeReads, treeHangingReads, type CitationRow, type FactRow, type NoteRow, type ParticipantRow, type PersonRow, type PortraitRow, type RelationshipRow, type ViewDb, type VitalRow } from './viewQueries'

/** The rows that hang from one fact or one person. */
export interface HangingRows {
  /** Of every fact read, also of facts read already for an earlier chunk. */
  citations: CitationRow[]
  participants: ParticipantRow[]
  participantVitals: VitalRow[]
  factNotes: NoteRow[]
  personNotes: NoteRow[]
  portraits: PortraitRow[]
}

export interface ChunkRows extends HangingRows {
  persons: PersonRow[]
  personFacts: FactRow[]
  relationships: RelationshipRow[]
  relationshipFacts: FactRow[]
}

/** What a view is read for: every part a person sheet shows, or only what a list of persons shows. */
export type ViewParts = 'sheet' | 'list'

const noRows = (persons: PersonRow[], personFacts: FactRow[]): ChunkRows => ({
  persons,
  personFacts,
  relationships: [],
  relationshipFacts: [],
  citations: [],
  participants: [],
  participantVitals: [],
  factNotes: [],
  personNotes: [],
  portraits: [],
})

/** Names and the facts that date a life: enough for the list's columns and the privacy test. */
async function fetchListRows(db: ViewDb, ids: readonly string[]): Promise<ChunkRows> {
  const reads = chunkReads(db, ids)
  const [persons, personFacts] = await Promise.all([reads.persons(), reads.personVitalFacts()])
  return noRows(persons, personFacts)
}

/** The list's rows of the persons whose ids lie from `first` to `last`. */
export async function fetchListRange(db: ViewDb, first: string, last: string): Promise<ChunkRows> {
  const reads = rangeReads(db, first, last)
  const [persons, personFacts] = await Promise.all([reads.persons(), reads.personVitalFacts()])
  return noRows(persons, personFacts)
}

/** The chunk's persons, their facts, their relationships and those relationships' facts, without what hangs from them. */
export async function fetchChunkCore(db: ViewDb, ids: readonly string[]): Promise<ChunkRows> {
  const reads = chunkReads(db, ids)
  const [persons, personFacts, relationships] = await Promise.all([reads.persons(), reads.personFacts(), reads.relationships()])
  const relationshipFacts = relationships.length > 0 ? await reads.relationshipFacts(relationships.map((row) => row.id)) : []
  return { ...noRows(persons, personFacts), relationships, relationshipFacts }
}

/** What hangs from every fact and person of the tree; `privacy` as for `fetchChunkRows`. */
export async function fetchTreeHangingRows(db: ViewDb, privacy: boolean): Promise<HangingRows> {
  const reads = treeHangingReads(db)
  const [citations, participants, participantVitals, factNotes, personNotes, portraits] = await Promise.all([
    reads.citations(),
    reads.participants(),
    privacy ? reads.participantVitals() : [],
    reads.factNotes(),
    reads.personNotes(),
    reads.portraits(),
  ])
  return { citations, participants, participantVitals, factNotes, personNotes, portraits }
}

/** `privacy`: whether the witnesses' own vital facts are wanted for their living test. */
export async function fetchChunkRows(db: ViewDb, ids: readonly string[], privacy: boolean, parts: ViewParts): Promise<ChunkRows> {
  if (parts === 'list') return fetchListRows(db, ids)
  const reads = chunkReads(db, ids)
  const [core, personNotes, portraits] = await Promise.all([fetchChunkCore(db, ids), reads.personNotes(), reads.portraits()])
  const rows: ChunkRows = { ...core, personNotes, portraits }
  const { personFacts, relationshipFacts } = core
  for (const factIds of chunked([...personFacts, ...relationshipFacts].map((fact) => fact.id), factChunkSize)) {
    const facts = factReads(db, factIds)
    const [citations, participants, factNotes] = await Promise.all([facts.citations(), facts.participants(), facts.factNotes()])
    const linked = privacy && participants.some((row) => row.person_id !== null)
    rows.citations.push(...citations)
    rows.participants.push(...participants)
    rows.factNotes.push(...factNotes)
    if (linked) rows.participantVitals.push(...(await facts.participantVitals()))
  }
  return rows
}
