// Kind `archive`: each part of a taken-over record lands through the ordinary commands
// inside the accept command, so one undo takes it out again. A part whose ground has
// changed (already there, person gone, no fact for a witness) is not applied.
import type { ProposalApplier } from '@/ai/proposals/appliers'
import { isValidDatePart, datePartToText, type DatePart } from '@/records/dates'
import { addParticipant } from '@/records/facts/commands/addParticipant'
import { createFact } from '@/records/facts/commands/createFact'
import { addCitation } from '@/records/sources/commands/addCitation'
import { createSource } from '@/records/sources/commands/createSource'
import type { CommandTx } from '@/versions/CommandTx'
import { readArchivePayload, type ArchiveProposalPayload } from './archivePayload'
import { archiveAttribution, archiveCitationText, archiveSourceTitle, type ArchiveRecordSummary } from './recordRules'

/** The person's fact of the part's type that the record speaks of: undated, or of the record's year. */
async function findRecordFact(tx: CommandTx, payload: ArchiveProposalPayload): Promise<string | null> {
  const facts = await tx.query<{ id: string; date1: string | null }>(
    "SELECT id, date1 FROM facts WHERE owner_type = 'person' AND owner_id = ? AND type = ? ORDER BY sort_order, id",
    [payload.personId, payload.factType ?? ''],
  )
  const date = payload.record.date
  const year = date ? datePartToText({ year: date.year }) : null
  return facts.find((fact) => year === null || !fact.date1 || fact.date1.startsWith(year))?.id ?? null
}

async function hasPersonCitation(tx: CommandTx, payload: ArchiveProposalPayload): Promise<boolean> {
  const rows = await tx.query("SELECT 1 FROM citations WHERE target_type = 'person' AND target_id = ? AND url = ? LIMIT 1", [
    payload.personId,
    payload.record.url,
  ])
  return rows.length > 0
}

async function hasWitness(tx: CommandTx, factId: string, witness: string): Promise<boolean> {
  const rows = await tx.query<{ name_text: string | null }>('SELECT name_text FROM fact_participants WHERE fact_id = ?', [factId])
  const wanted = witness.toLowerCase()
  return rows.some((row) => row.name_text?.toLowerCase() === wanted)
}

async function validate(payload: ArchiveProposalPayload, tx: CommandTx): Promise<boolean> {
  if (!(await tx.get('persons', payload.personId))) return false
  switch (payload.part) {
    case 'source':
      return !(await hasPersonCitation(tx, payload))
    case 'fact':
      return (await findRecordFact(tx, payload)) === null
    case 'witness': {
      const factId = await findRecordFact(tx, payload)
      return factId !== null && !!payload.witness && !(await hasWitness(tx, factId, payload.witness))
    }
  }
}

/** One source per record address: a second take-over of the record cites the same source. */
async function archiveSourceFor(tx: CommandTx, record: ArchiveRecordSummary): Promise<string> {
  const [found] = await tx.query<{ id: string }>('SELECT id FROM sources WHERE url = ? ORDER BY created_at, id LIMIT 1', [record.url])
  if (found) return found.id
  return createSource.run(
    { title: archiveSourceTitle(record), repository: record.holder, archiveRef: record.reference ?? record.id, url: record.url, note: archiveAttribution },
    tx,
  )
}

async function cite(tx: CommandTx, payload: ArchiveProposalPayload, targetType: 'person' | 'fact', targetId: string): Promise<void> {
  const { record } = payload
  await addCitation.run(
    {
      sourceId: await archiveSourceFor(tx, record),
      targetType,
      targetId,
      recordNo: record.reference ?? record.id,
      url: record.url,
      text: archiveCitationText(record, payload.asName, payload.role),
    },
    tx,
  )
}

/** A text date of the archive may hold a month 13 or a 31 February: only its valid part is kept. */
function validDate(date: DatePart): DatePart | null {
  const candidates: DatePart[] = [date, { year: date.year, month: date.month }, { year: date.year }]
  return candidates.find(isValidDatePart) ?? null
}

async function placeNamed(tx: CommandTx, place: string): Promise<string | null> {
  const [found] = await tx.query<{ id: string }>('SELECT id FROM places WHERE lower(name) = ? LIMIT 1', [place.trim().toLowerCase()])
  return found?.id ?? null
}

async function apply(payload: ArchiveProposalPayload, tx: CommandTx): Promise<void> {
  const { record } = payload
  if (payload.part === 'source') return cite(tx, payload, 'person', payload.personId)
  if (payload.part === 'witness') {
    const factId = await findRecordFact(tx, payload)
    if (!factId) throw new Error('the fact for this witness is gone')
    await addParticipant.run({ factId, nameText: payload.witness, role: 'witness', note: `${record.holder}: ${record.url}` }, tx)
    return
  }
  const placeId = record.place ? await placeNamed(tx, record.place) : null
  const date = record.date && validDate(record.date)
  const factId = await createFact.run(
    {
      ownerType: 'person',
      ownerId: payload.personId,
      type: payload.factType!,
      ...(date ? { date: { kind: 'exact', date } } : {}),
      ...(placeId ? { placeId } : {}),
      ...(record.place && !placeId ? { description: record.place } : {}),
    },
    tx,
  )
  await cite(tx, payload, 'fact', factId)
}

export const archiveApplier: ProposalApplier = {
  async validate(_row, payload, tx) {
    const read = readArchivePayload(payload)
    return read !== null && validate(read, tx)
  },
  async apply(_row, payload, tx) {
    const read = readArchivePayload(payload)
    if (!read) throw new Error('not a proposal of an archive record')
    await apply(read, tx)
  },
}
