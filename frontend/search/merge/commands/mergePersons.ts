import type { Row } from '@/tree/sql'
import type { Command } from '@/versions/command'
import type { CommandTx } from '@/versions/CommandTx'
import { mergeParentLinks, mergeRelationships } from '../mergeFamily'
import { mergeNames, mergePersonFacts } from '../mergeNamesAndFacts'
import { mergeOwnRows, mergeParticipations, mergePersonAttachments } from '../mergePersonRows'
import type { MergeChoices } from '../mergeRules'

export interface MergePersonsArgs {
  keepId: string
  dropId: string
  choices?: MergeChoices
}

/** The kept person's own fields after the merge: the user's choices, and what the kept person lacks. */
function mergedFields(kept: Row, dropped: Row, choices: MergeChoices): Row {
  const patch: Row = {}
  if (choices.sex === 'drop' || (kept.sex === 'U' && dropped.sex !== 'U')) patch.sex = dropped.sex
  if (choices.living === 'drop' || (kept.living == null && dropped.living != null)) patch.living = dropped.living
  if (choices.privacy === 'drop') patch.privacy = dropped.privacy
  if (!kept.gedcom_xref && dropped.gedcom_xref) patch.gedcom_xref = dropped.gedcom_xref
  if (dropped.created_at && String(dropped.created_at) < String(kept.created_at)) patch.created_at = dropped.created_at
  return patch
}

/** Every step works on the merged-away person; reads show the tree as it was before the merge. */
export async function mergePersonsInto(tx: CommandTx, keepId: string, dropId: string, choices: MergeChoices = {}): Promise<void> {
  if (keepId === dropId) throw new Error('cannot merge a person into themselves')
  const [kept, dropped] = await Promise.all([tx.get('persons', keepId), tx.get('persons', dropId)])
  if (!kept || !dropped) throw new Error('unknown person')
  await tx.update('persons', keepId, mergedFields(kept, dropped, choices))
  await mergeNames(tx, keepId, dropId, choices)
  const participantPlaces = await mergePersonFacts(tx, keepId, dropId, choices)
  await mergePersonAttachments(tx, keepId, dropId)
  await mergeParticipations(tx, keepId, dropId, participantPlaces)
  await mergeOwnRows(tx, keepId, dropId)
  await mergeParentLinks(tx, keepId, dropId)
  await mergeRelationships(tx, keepId, dropId)
  await tx.delete('persons', dropId)
}

/** Two records of one person become one; one undo brings both back as they were. */
export const mergePersons: Command<MergePersonsArgs, void> = {
  type: 'person.merge',
  label: () => 'Personen samengevoegd',
  run: ({ keepId, dropId, choices }, tx) => mergePersonsInto(tx, keepId, dropId, choices),
}
