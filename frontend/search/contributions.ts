// What search adds to the frame: its panels, the search field's action, the merge dialog
// and the palette's full-text hits.
import { defineContributions } from '@/shell/contributions/contributions'
import { openPanel } from '@/shell/workspace/dockHandle'
import { useTreeStore } from '@/tree/stores/tree'
import { useFindingsForCard } from './issues/findingsForCard'
import MergeDialog from './merge/components/MergeDialog.vue'
import { textHitSearches } from './palette/textHitSearches'
import './searchIndexUpkeep'
import { focusSearchEvent } from './text/focusSearch'
import { warmTextSearch } from './text/queries/warmTextSearch'

// The panel may only now be mounting; it listens from its first render on.
function focusSearch(): void {
  openPanel('search')
  setTimeout(() => window.dispatchEvent(new Event(focusSearchEvent)), 0)
}

// The first search of a tree then finds the index open and the thesaurus read; a failure
// here only leaves that to the search.
function warmSearchOnOpen(): void {
  const trees = useTreeStore()
  trees.events.on('tree.opened', () => {
    const db = trees.tree?.db
    if (db) warmTextSearch(db).catch(() => undefined)
  })
}

export default defineContributions({
  panels: {
    issues: () => import('./issues/components/IssuesPanel.vue'),
    rules: () => import('./issues/components/RuleSettings.vue'),
    duplicates: () => import('./duplicates/components/DuplicatesPanel.vue'),
    search: () => import('./text/components/SearchPanel.vue'),
    groups: () => import('./groups/components/GroupsPanel.vue'),
    thesaurus: () => import('./thesaurus/components/ThesaurusPanel.vue'),
    maintenance: () => import('./maintenance/components/MaintenancePanel.vue'),
  },
  actions: [{ id: 'search.focus', enabled: () => useTreeStore().isOpen, run: focusSearch }],
  dialogs: { merge: MergeDialog },
  paletteSearches: textHitSearches,
  slots: { 'editing.cardFindings': [useFindingsForCard] },
  startWithFrame: warmSearchOnOpen,
})
