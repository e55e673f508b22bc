// Kind `noteField`: the field a note's fragment states becomes a record of its own,
// with the fragment as where it came from, and the fragment is marked as taken over.
import { addParticipant } from '@/records/facts/commands/addParticipant'
import { createFact } from '@/records/facts/commands/createFact'
import { addPersonReligion } from '@/records/institutions/commands/personReligions'
import { setNote } from '@/records/notes/commands/setNote'
import { addCitation } from '@/records/sources/commands/addCitation'
import { createSource } from '@/records/sources/commands/createSource'
import type { CommandTx } from '@/versions/CommandTx'
import type { ProposalApplier } from '../proposals/appliers'
import type { AiProposalRow } from '../proposals/proposalRows'
import { evidenceFragment } from './evidenceFragment'
import { markFragment } from './noteMarks'
import { personFields } from './noteFieldRequest'
import { presentInTree, readNoteFieldPayload, type NoteFieldPayload } from './noteFieldPayload'

async function fits(row: AiProposalRow, payload: NoteFieldPayload, tx: CommandTx): Promise<boolean> {
  const { targetField, personId, factId } = payload
  if (personFields.includes(targetField) && personId === null) return false
  if (targetField === 'witness' && factId === null) return false
  if (!(await evidenceFragment(row, payload.noteId, tx))) return false
  if (personId !== null && !(await tx.get('persons', personId))) return false
  if (factId !== null && !(await tx.get('facts', factId))) return false
  if (targetField === 'religion' && !(await tx.get('religions', payload.value))) return false
  return !(await presentInTree(tx, payload))
}

async function firstId(tx: CommandTx, sql: string, value: string): Promise<string | null> {
  const [hit] = await tx.query<{ id: string }>(sql, [value.toLowerCase()])
  return hit?.id ?? null
}

async function createFactWithProvenance(tx: CommandTx, personId: string, args: Omit<Parameters<typeof createFact.run>[0], 'ownerType' | 'ownerId'>, provenance: string): Promise<void> {
  const factId = await createFact.run({ ownerType: 'person', ownerId: personId, ...args }, tx)
  await setNote.run({ targetType: 'fact', targetId: factId, text: provenance }, tx)
}

export const noteFieldApplier: ProposalApplier = {
  async validate(row, payload, tx) {
    const read = readNoteFieldPayload(payload)
    return read !== null && (await fits(row, read, tx))
  },
  async apply(row, payload, tx) {
    const field = readNoteFieldPayload(payload)!
    const found = (await evidenceFragment(row, field.noteId, tx))!
    const provenance = `Uit notitie: "${found.text}"`
    const { value, personId, factId } = field
    switch (field.targetField) {
      case 'religion':
        await addPersonReligion.run({ personId: personId!, religionId: value, note: found.text }, tx)
        break
      case 'religiousEvent':
        await createFactWithProvenance(tx, personId!, { type: value, ...(field.year === undefined ? {} : { date: { kind: 'exact', date: { year: field.year } } }) }, provenance)
        break
      case 'occupation':
        await createFactWithProvenance(tx, personId!, { type: 'OCCU', description: value }, provenance)
        break
      case 'residence': {
        const placeId = await firstId(tx, 'SELECT id FROM places WHERE lower(name) = ? ORDER BY rowid LIMIT 1', value)
        await createFactWithProvenance(tx, personId!, placeId ? { type: 'RESI', placeId } : { type: 'RESI', description: value }, provenance)
        break
      }
      case 'source': {
        const sourceId = (await firstId(tx, 'SELECT id FROM sources WHERE lower(title) = ? ORDER BY rowid LIMIT 1', value)) ?? (await createSource.run({ title: value }, tx))
        await addCitation.run({ sourceId, targetType: factId ? 'fact' : 'person', targetId: factId ?? personId!, text: found.text }, tx)
        break
      }
      case 'witness':
        await addParticipant.run({ factId: factId!, nameText: value, role: 'witness', note: found.text }, tx)
        break
    }
    await markFragment(tx, field.noteId, found, row.id)
  },
}
