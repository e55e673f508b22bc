// Folding facts that say the same thing into one: what hangs on the merged-away fact,
// its participants, AI proposals and ignored findings go to the fact it equals, then it goes.
import { moveDependantsOf } from '@/records/dependants'
import { queryByIds } from '@/tree/idChunks'
import type { Row } from '@/tree/sql'
import type { CommandTx } from '@/versions/CommandTx'
import { repointAiProposals, repointExceptions, type Moves } from './repoint'

export interface FoldOptions {
  /** Drop a participant the kept fact already has (same person and name) instead of moving it. */
  foldParticipants: boolean
}

/** Where each moved participant now is, by id; null for one dropped as already there. */
export type ParticipantPlaces = Map<string, string | null>

const participantKey = (row: Row) => JSON.stringify([row.person_id ?? null, row.name_text ?? null])

/** Folds each fact of `facts` (whole rows, read) into the fact `moves` names for it. */
export async function foldFacts(tx: CommandTx, facts: readonly Row[], moves: Moves, { foldParticipants }: FoldOptions): Promise<ParticipantPlaces> {
  const places: ParticipantPlaces = new Map()
  if (moves.size === 0) return places
  const ids = [...new Set([...moves.keys(), ...moves.values()])]
  const [participants] = await Promise.all([
    queryByIds(tx, ids, (list) => `SELECT * FROM fact_participants WHERE fact_id IN (${list}) ORDER BY fact_id, sort_order`),
    moveDependantsOf(tx, 'fact', moves),
    repointAiProposals(tx, 'fact', moves),
    repointExceptions(tx, 'fact', moves),
  ])
  const byFact = new Map<string, Row[]>()
  for (const row of participants) byFact.set(String(row.fact_id), [...(byFact.get(String(row.fact_id)) ?? []), row])
  for (const [fromId, intoId] of moves) {
    const staying = byFact.get(intoId) ?? []
    const present = new Set(staying.map(participantKey))
    let next = staying.reduce((top, row) => Math.max(top, Number(row.sort_order)), -1) + 1
    for (const row of byFact.get(fromId) ?? []) {
      const key = participantKey(row)
      if (foldParticipants && present.has(key)) {
        tx.deleteRead('fact_participants', [row])
        places.set(String(row.id), null)
        continue
      }
      present.add(key)
      tx.updateRead('fact_participants', [row], { fact_id: intoId, sort_order: next++ })
      places.set(String(row.id), intoId)
    }
  }
  tx.deleteRead(
    'facts',
    facts.filter((fact) => moves.has(String(fact.id))),
  )
  return places
}
