// The names and the own facts of the merged-away person go to the kept one: equal ones
// fold together, the others move, placed by the user's choices.
import { moveDependantsOf } from '@/records/dependants'
import type { Row } from '@/tree/sql'
import type { CommandTx } from '@/versions/CommandTx'
import { foldFacts, type ParticipantPlaces } from './foldFacts'
import { sameFact, sameName, vitalGroupOf, type MergeChoices } from './mergeRules'
import { repointAiProposals } from './repoint'

export async function mergeNames(tx: CommandTx, keepId: string, dropId: string, choices: MergeChoices): Promise<void> {
  const rows = await tx.query('SELECT * FROM names WHERE person_id IN (?, ?) ORDER BY is_primary DESC, sort_order', [keepId, dropId])
  const kept = rows.filter((row) => row.person_id === keepId)
  const dropped = rows.filter((row) => row.person_id === dropId)
  const keptPrimary = kept.filter((row) => row.is_primary === 1)
  const takePrimary = choices.primaryName === 'drop'
  const folds = new Map<string, string>()
  let next = kept.length
  dropped.forEach((row, position) => {
    const equal = kept.find((other) => sameName(other, row))
    if (equal) {
      folds.set(String(row.id), String(equal.id))
      if (takePrimary && position === 0 && equal.is_primary !== 1) {
        tx.updateRead('names', keptPrimary, { is_primary: 0 })
        tx.updateRead('names', [equal], { is_primary: 1 })
      }
    } else if (takePrimary && position === 0) {
      tx.updateRead('names', keptPrimary, { is_primary: 0 })
      tx.updateRead('names', [row], { person_id: keepId, is_primary: 1, sort_order: -1 })
    } else {
      const patch: Row = { person_id: keepId, is_primary: 0, sort_order: next++ }
      if (row.is_primary === 1 && row.type === 'birth') patch.type = 'aka'
      tx.updateRead('names', [row], patch)
    }
  })
  // Everything on a folded name (media and web links too) stays on the name it equals.
  await Promise.all([moveDependantsOf(tx, 'name', folds), repointAiProposals(tx, 'name', folds)])
  tx.deleteRead(
    'names',
    dropped.filter((row) => folds.has(String(row.id))),
  )
}

/** Moves or folds the merged-away person's own facts; tells where the participants of folded facts went. */
export async function mergePersonFacts(tx: CommandTx, keepId: string, dropId: string, choices: MergeChoices): Promise<ParticipantPlaces> {
  const rows = await tx.query("SELECT * FROM facts WHERE owner_type = 'person' AND owner_id IN (?, ?) ORDER BY sort_order", [keepId, dropId])
  const kept = rows.filter((row) => row.owner_id === keepId)
  const dropped = rows.filter((row) => row.owner_id === dropId)
  const keptGroups = new Set(kept.map((row) => vitalGroupOf(row.type)))
  let next = kept.reduce((top, row) => Math.max(top, Number(row.sort_order)), -1) + 1
  const folds = new Map<string, string>()
  for (const row of dropped) {
    const equal = kept.find((other) => sameFact(other, row))
    if (equal) {
      folds.set(String(row.id), String(equal.id))
      continue
    }
    const group = vitalGroupOf(row.type)
    // The chosen side's vital fact sorts first in its group; the kept one stays as a further fact.
    const first = group !== null && choices.vitals?.[group] === 'drop' && keptGroups.has(group)
    tx.updateRead('facts', [row], { owner_id: keepId, sort_order: first ? -1 - Number(row.sort_order) : next++ })
  }
  return foldFacts(tx, dropped, folds, { foldParticipants: true })
}
