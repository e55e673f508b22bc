// What the family panel changes, each through the tree store's commands; a refusal or
// failure is shown by the store and leaves the panel as it was.
import { createPersonAndLink, removeChild, reorderChildren, type CreatePersonAndLinkArgs } from '@/records/family/commands'
import { removeParent, unlinkPartner, updateParentLink } from '@/records/relationships/commands'
import { useUiStore } from '@/shell/stores/ui'
import { useTreeStore } from '@/tree/stores/tree'
import { useSelectionStore } from '../stores/selection'

export const parentTypes = ['biological', 'adoptive', 'foster', 'step', 'recognized', 'unknown'] as const

/** Creates and links the relative, makes it current and asks the card for the cursor in its name. */
export async function createRelative(args: CreatePersonAndLinkArgs): Promise<string | null> {
  const answer = await useTreeStore().execute(createPersonAndLink, args)
  if (!answer) return null
  const { personId } = answer.result
  useSelectionStore().select(personId)
  useUiStore().focusNameFor = personId
  return personId
}

export function setParentType(childId: string, parentId: string, type: string): void {
  void useTreeStore().execute(updateParentLink, { childId, parentId, type })
}

export function unlinkParent(childId: string, parentId: string): void {
  void useTreeStore().execute(removeParent, { childId, parentId })
}

/** From one parent (`parentId`) or from the couple (`relationshipId`). */
export function unlinkChild(childId: string, from: { parentId: string } | { relationshipId: string }): void {
  void useTreeStore().execute(removeChild, { childId, ...from })
}

export function unlinkPartnerOf(relationshipId: string): void {
  void useTreeStore().execute(unlinkPartner, { relationshipId })
}

export function reorderGroupChildren(relationshipId: string, childIds: string[]): void {
  void useTreeStore().execute(reorderChildren, { relationshipId, childIds })
}
