// What the person and navigation actions do beyond one store call: creating a person
// and bringing its name field forward, and going to the tree's reference person.
import { useSelectionStore } from './stores/selection'
import { createPerson, setReference, type CreatePersonArgs } from '@/records/persons/commands'
import { useTreeStore } from '@/tree/stores/tree'
import { useUiStore } from '@/shell/stores/ui'
import { showNoReferenceToast } from '@/shell/toasts'

/**
 * Creates a person, makes it the current one and asks the card for the cursor in its
 * name. A failure has been shown by the tree store; the answer is then null.
 */
export async function createAndFocusPerson(args: CreatePersonArgs = {}): Promise<string | null> {
  const answer = await useTreeStore().execute(createPerson, args)
  if (!answer) return null
  useSelectionStore().select(answer.result)
  useUiStore().focusNameFor = answer.result
  return answer.result
}

export async function newPerson(): Promise<void> {
  if ((await createAndFocusPerson()) !== null) useUiStore().showPersonList()
}

export function makeReference(personId: string): void {
  void useTreeStore().execute(setReference, { personId })
}

/** Home: the reference person, or a hint that offers the person shown now for it. */
export function goToReference(): void {
  if (useTreeStore().referenceId) useSelectionStore().goReference()
  else showNoReferenceToast(useSelectionStore().currentId, makeReference)
}
