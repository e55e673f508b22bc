// The panels of the person card's tabs besides the person tab: label, what fills it and
// the count after the label. A tab appears on the card once it has an entry here.
import type { Component } from 'vue'
import type { PersonDetail } from '@/records/persons/queries'
import type { CardTabId } from '@/shell/prefs/preferences'
import HistoryPanel from '@/versions/components/HistoryPanel.vue'
import MarriageTab from './MarriageTab.vue'
import MediaTab from './MediaTab.vue'
import MiscTab from './MiscTab.vue'
import NotesTab from './NotesTab.vue'
import ReligionTab from './ReligionTab.vue'
import SourcesTab from './SourcesTab.vue'

export interface CardTabPanel {
  /** Message key of the tab's label. */
  label: string
  panel: Component
  /** The panel's properties; by default the person as `person`. */
  props?: (person: PersonDetail) => Record<string, unknown>
  /** The number after the label; zero shows none. */
  count?: (person: PersonDetail) => number
}

export const cardTabPanels: Partial<Record<Exclude<CardTabId, 'person'>, CardTabPanel>> = {
  marriage: { label: 'tabs.marriage', panel: MarriageTab },
  religion: { label: 'tabs.religion', panel: ReligionTab },
  sources: { label: 'tabs.sources', panel: SourcesTab, count: (person) => person.counts.sources },
  media: { label: 'tabs.media', panel: MediaTab, count: (person) => person.counts.media },
  notes: { label: 'tabs.notes', panel: NotesTab, count: (person) => person.counts.notes },
  history: { label: 'tabs.history', panel: HistoryPanel, props: (person) => ({ personId: person.id }) },
  misc: { label: 'tabs.misc', panel: MiscTab, count: (person) => person.todos.length },
}
