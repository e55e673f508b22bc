// The facts of a relationship as one intent sends them: each key stands for one fact,
// changed where it exists, made where it does not, and removed once nothing is left of it.
import { genDateFromColumns } from '@/records/dates/dateColumns'
import { NO_DATE, type GenDate } from '@/records/dates/genDate'
import { parseGenDate } from '@/records/dates/parseDate'
import { createFact } from '@/records/facts/commands/createFact'
import { deleteFact } from '@/records/facts/commands/deleteFact'
import { updateFact } from '@/records/facts/commands/updateFact'
import type { FactInput } from '@/records/facts/commands/factInput'
import type { CommandTx } from '@/versions/CommandTx'
import { placeForIntent } from './intentLookups'
import { relationFactKeys, type Plain } from './intentRules'

const factOfKey: Readonly<Record<(typeof relationFactKeys)[number], { type: string; customType: string | null }>> = {
  banns: { type: 'MARB', customType: null },
  marriage: { type: 'MARR', customType: null },
  religious: { type: 'MARR', customType: 'religious' },
  divorce: { type: 'DIV', customType: null },
  annulment: { type: 'ANUL', customType: null },
  end: { type: 'EVEN', customType: 'relationship_end' },
}

export async function updateRelationFacts(tx: CommandTx, relationshipId: string, facts: Plain): Promise<void> {
  for (const key of relationFactKeys) {
    const sent = facts[key] as Plain | undefined
    if (!sent) continue
    const { type, customType } = factOfKey[key]
    const [existing] = await tx.query(
      "SELECT * FROM facts WHERE owner_type = 'relationship' AND owner_id = ? AND type = ? AND custom_type IS ? ORDER BY sort_order LIMIT 1",
      [relationshipId, type, customType],
    )
    const place = await placeForIntent(tx, sent.placeId, sent.placeName)
    const date: GenDate | undefined = typeof sent.date === 'string' ? parseGenDate(sent.date) : undefined
    const newDate = date ?? (existing ? genDateFromColumns(existing) : NO_DATE)
    const newPlace = place !== undefined ? place : ((existing?.place_id as string | null | undefined) ?? null)
    const newDescription = sent.description !== undefined ? (sent.description as string | null) : ((existing?.description as string | null | undefined) ?? null)
    if (newDate.kind === 'none' && newPlace === null && (newDescription ?? '').trim() === '') {
      if (existing) await deleteFact.run({ id: String(existing.id) }, tx)
      continue
    }
    const input: FactInput = {}
    if (date !== undefined) input.date = date
    if (place !== undefined) input.placeId = place
    if (sent.description !== undefined) input.description = sent.description as string | null
    if (existing) await updateFact.run({ ...input, id: String(existing.id) }, tx)
    else await createFact.run({ ...input, ownerType: 'relationship', ownerId: relationshipId, type, ...(customType === null ? {} : { customType }) }, tx)
  }
}
