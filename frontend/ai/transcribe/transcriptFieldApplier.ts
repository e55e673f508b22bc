// Kind `transcriptField`: what a transcript states becomes a fact, a witness or a
// citation, noted as coming from the transcript, with the media item linked to the new
// record and the fragment marked as taken over.
import { addParticipant } from '@/records/facts/commands/addParticipant'
import { createFact } from '@/records/facts/commands/createFact'
import { linkMedia } from '@/records/media/commands/linkMedia'
import { setNote } from '@/records/notes/commands/setNote'
import { addCitation } from '@/records/sources/commands/addCitation'
import { createSource } from '@/records/sources/commands/createSource'
import type { CommandTx } from '@/versions/CommandTx'
import { evidenceFragment } from '../noteFields/evidenceFragment'
import type { FoundFragment } from '../noteFields/fragments'
import { markFragment } from '../noteFields/noteMarks'
import type { ProposalApplier } from '../proposals/appliers'
import type { AiProposalRow } from '../proposals/proposalRows'
import { normalisedText, readTranscriptFieldPayload, transcriptFieldKnown, type TranscriptFieldPayload } from './queries/transcriptFieldKnown'
import { parseTranscriptDate } from './transcriptDate'

export const transcriptProvenancePrefix = 'Uit transcriptie: '

/** Links the media item to a record unless it is linked there already. */
export async function ensureMediaLink(tx: CommandTx, mediaId: string, targetType: string, targetId: string): Promise<void> {
  const linked = await tx.query('SELECT 1 FROM media_links WHERE media_id = ? AND target_type = ? AND target_id = ? LIMIT 1', [mediaId, targetType, targetId])
  if (linked.length === 0) await linkMedia.run({ mediaId, targetType, targetId }, tx)
}

async function fits(row: AiProposalRow, payload: TranscriptFieldPayload, tx: CommandTx): Promise<boolean> {
  const { targetField, personId, factId } = payload
  if (targetField === 'fact' && personId === null) return false
  if (targetField === 'witness' && factId === null) return false
  if (targetField === 'source' && factId === null && personId === null) return false
  if (!(await evidenceFragment(row, payload.noteId, tx))) return false
  if (!(await tx.get('media', payload.mediaId))) return false
  if (personId !== null && !(await tx.get('persons', personId))) return false
  if (factId !== null && !(await tx.get('facts', factId))) return false
  return !(await transcriptFieldKnown(tx, payload))
}

async function firstIdByLowerName(tx: CommandTx, sql: string, value: string): Promise<string | null> {
  const [hit] = await tx.query<{ id: string }>(sql, [normalisedText(value)])
  return hit?.id ?? null
}

/** The description of a new fact: the value and an unmatched place, without case-blind repeats. */
function factDescription(value: string, unmatchedPlace: string | null): string | null {
  const parts: string[] = []
  for (const part of [value.trim(), unmatchedPlace?.trim() ?? '']) {
    if (part !== '' && !parts.some((kept) => kept.toLowerCase() === part.toLowerCase())) parts.push(part)
  }
  return parts.length > 0 ? parts.join(', ') : null
}

async function applyFact(tx: CommandTx, field: TranscriptFieldPayload, found: FoundFragment): Promise<void> {
  const placeId = field.place ? await firstIdByLowerName(tx, 'SELECT id FROM places WHERE lower(name) = ? ORDER BY rowid LIMIT 1', field.place) : null
  const date = field.date === undefined ? null : parseTranscriptDate(field.date)
  const factId = await createFact.run(
    {
      ownerType: 'person',
      ownerId: field.personId!,
      type: field.factType!,
      ...(date ? { date: { kind: 'exact', date } } : {}),
      ...(placeId ? { placeId } : {}),
      description: factDescription(field.value, placeId ? null : (field.place ?? null)),
    },
    tx,
  )
  await setNote.run({ targetType: 'fact', targetId: factId, text: `${transcriptProvenancePrefix}"${found.text}"` }, tx)
  await ensureMediaLink(tx, field.mediaId, 'fact', factId)
}

async function applySource(tx: CommandTx, field: TranscriptFieldPayload, found: FoundFragment): Promise<void> {
  const sourceId =
    (await firstIdByLowerName(tx, 'SELECT id FROM sources WHERE lower(title) = ? ORDER BY rowid LIMIT 1', field.value)) ??
    (await createSource.run({ title: field.value }, tx))
  await addCitation.run({ sourceId, targetType: field.factId ? 'fact' : 'person', targetId: field.factId ?? field.personId!, text: found.text }, tx)
  await ensureMediaLink(tx, field.mediaId, 'source', sourceId)
}

export const transcriptFieldApplier: ProposalApplier = {
  async validate(row, payload, tx) {
    const read = readTranscriptFieldPayload(payload)
    return read !== null && (await fits(row, read, tx))
  },
  async apply(row, payload, tx) {
    const field = readTranscriptFieldPayload(payload)!
    const found = (await evidenceFragment(row, field.noteId, tx))!
    if (field.targetField === 'fact') await applyFact(tx, field, found)
    else if (field.targetField === 'source') await applySource(tx, field, found)
    else await addParticipant.run({ factId: field.factId!, nameText: field.value, role: 'witness', note: found.text }, tx)
    await markFragment(tx, field.noteId, found, row.id)
  },
}
