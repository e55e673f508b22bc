// What person editing adds to the frame: its panels, the person and navigation actions,
// its dialogs, the palette's person search and what the frame reads of the persons; and
// the person picker and row the search panels show.
import { defineContributions } from '@/shell/contributions/contributions'
import { useUiStore } from '@/shell/stores/ui'
import { useTreeStore } from '@/tree/stores/tree'
import DeletePersonDialog from './components/DeletePersonDialog.vue'
import LinkExistingDialog from './components/LinkExistingDialog.vue'
import PersonPicker from './components/PersonPicker.vue'
import QuickPersonRow from './components/QuickPersonRow.vue'
import RelationshipDialog from './components/RelationshipDialog.vue'
import { actionMenuPoint, goToRelative, relativesOf } from './family/relativeNavigation'
import { framePersonsAnswer } from './framePersonsAnswer'
import { relativeKinds } from './family/relatives'
import { personSearch } from './palette/personSearch'
import { goToReference, makeReference, newPerson } from './personActions'
import { useFavoritesStore } from './stores/favorites'
import { usePersonsStore } from './stores/persons'
import { useSelectionStore } from './stores/selection'

const treeOpen = () => useTreeStore().isOpen
const personShown = () => treeOpen() && useSelectionStore().currentId !== null

export default defineContributions({
  panels: {
    persons: () => import('./components/PersonList.vue'),
    card: () => import('./components/PersonCard.vue'),
    family: () => import('./components/FamilyPanel.vue'),
    recent: () => import('./components/RecentPanel.vue'),
    favorites: () => import('./components/FavoritesPanel.vue'),
    todos: () => import('./components/TodosPanel.vue'),
  },
  actions: [
    { id: 'person.new', enabled: treeOpen, run: newPerson },
    { id: 'person.delete', enabled: personShown, run: () => (useUiStore().deletePersonId = useSelectionStore().currentId) },
    { id: 'person.setReference', enabled: personShown, run: () => makeReference(useSelectionStore().currentId!) },
    { id: 'person.toggleFavorite', enabled: personShown, run: () => useFavoritesStore().toggle(useSelectionStore().currentId!) },
    { id: 'nav.back', enabled: () => useSelectionStore().backStack.length > 0, run: () => useSelectionStore().goBack() },
    { id: 'nav.forward', enabled: () => useSelectionStore().forwardStack.length > 0, run: () => useSelectionStore().goForward() },
    { id: 'nav.reference', enabled: treeOpen, run: goToReference },
    ...relativeKinds.map((kind) => ({
      id: `nav.${kind}`,
      enabled: () => personShown() && relativesOf(kind).length > 0,
      run: () => goToRelative(kind, actionMenuPoint),
    })),
  ],
  settingsPages: { card: () => import('./settings/CardSection.vue') },
  dialogs: { linkExisting: LinkExistingDialog, deletePerson: DeletePersonDialog, relationship: RelationshipDialog },
  paletteSearches: [personSearch],
  persons: framePersonsAnswer,
  // The person list is the way into a tree: its count and first page are read as soon as a
  // tree opens, while the workspace is still being built, so the list is filled when it appears.
  startWithFrame: () => void usePersonsStore(),
  slots: { 'search.personPieces': [{ picker: PersonPicker, row: QuickPersonRow }] },
})
