// How person editing answers what the frame and the rooms below it ask of the persons:
// the current person of the selection, the recent ones, and the frame's person helpers.
import { splitNameText } from '@/records/names'
import { countPersons } from '@/records/persons/queries/countPersons'
import type { FramePersons } from '@/shell/contributions/framePersons'
import { goToRelative } from './family/relativeNavigation'
import { lifeLine } from './palette/lifeLine'
import { createAndFocusPerson } from './personActions'
import { useSelectionStore } from './stores/selection'

export const framePersonsAnswer: FramePersons = {
  currentId: () => useSelectionStore().currentId,
  recent: () => useSelectionStore().recent,
  select: (personId) => useSelectionStore().select(personId),
  createNamed: async (typedName) => {
    await createAndFocusPerson({ name: splitNameText(typedName) })
  },
  goToRelative,
  count: countPersons,
  lifeLine,
}
