// Every panel of the docking area, known by id: the component that fills it, the
// message key of its tab title and the room that owns it. The owner makes its panel
// appear by contributing its view; until then the panel is not offered.
import type { Component } from 'vue'
import { orderedRegistry } from '../contributions/orderedRegistry'

/** Loads the component that fills a panel; loaded the first time the panel is shown. */
export type PanelView = () => Promise<Component | { default: Component }>

export interface PanelEntry {
  /** The name under which the dock knows the component. */
  component: string
  /** Message key of the tab title. */
  title: string
  /** The subsystem whose data the panel shows. */
  owner: string
}

/** The panels that the open-panel event, the menus and the tour can open, in order. */
export const panelRegistry = {
  sources: {
    component: 'sourceList',
    title: 'tabs.sources',
    owner: 'managers',
  },
  media: {
    component: 'mediaList',
    title: 'media.title',
    owner: 'media',
  },
  places: {
    component: 'placeManager',
    title: 'places.title',
    owner: 'managers',
  },
  institutions: {
    component: 'institutionManager',
    title: 'institutions.title',
    owner: 'managers',
  },
  issues: {
    component: 'issuesPanel',
    title: 'validation.title',
    owner: 'search',
  },
  rules: {
    component: 'ruleSettings',
    title: 'validation.rulesTitle',
    owner: 'search',
  },
  duplicates: {
    component: 'duplicatesPanel',
    title: 'duplicates.title',
    owner: 'search',
  },
  search: {
    component: 'searchPanel',
    title: 'search.title',
    owner: 'search',
  },
  tree: { component: 'treeView', title: 'tree.title', owner: 'charts' },
  reports: { component: 'reportWindow', title: 'reports.title', owner: 'reports' },
  history: {
    component: 'historyPanel',
    title: 'version.historyTitle',
    owner: 'versions',
  },
  snapshots: {
    component: 'snapshotsPanel',
    title: 'version.snapshotsTitle',
    owner: 'versions',
  },
  diff: {
    component: 'diffView',
    title: 'version.diffTitle',
    owner: 'versions',
  },
  branches: {
    component: 'branchesPanel',
    title: 'version.branchesTitle',
    owner: 'versions',
  },
  review: { component: 'reviewList', title: 'sync.review.title', owner: 'hub' },
  timeline: { component: 'timelineView', title: 'timeline.title', owner: 'charts' },
  map: { component: 'mapView', title: 'map.title', owner: 'maps' },
  cardTemplates: { component: 'cardTemplates', title: 'tree.templatesTitle', owner: 'charts' },
  groups: { component: 'groupsPanel', title: 'groups.title', owner: 'search' },
  recent: { component: 'recentPanel', title: 'quick.recentTitle', owner: 'editing' },
  favorites: {
    component: 'favoritesPanel',
    title: 'quick.favoritesTitle',
    owner: 'editing',
  },
  todos: { component: 'todosPanel', title: 'quick.todosTitle', owner: 'editing' },
  thesaurus: { component: 'thesaurusPanel', title: 'thesaurus.title', owner: 'search' },
  calendar: { component: 'calendarPanel', title: 'calendar.title', owner: 'charts' },
  kinship: { component: 'kinshipPanel', title: 'kinship.title', owner: 'charts' },
  decorativeTree: { component: 'decorativeTree', title: 'decorativeTree.title', owner: 'charts' },
  statistics: { component: 'statisticsPanel', title: 'statistics.title', owner: 'charts' },
  publish: { component: 'publishPanel', title: 'publish.title', owner: 'reports' },
  maintenance: {
    component: 'maintenancePanel',
    title: 'maintenance.title',
    owner: 'search',
  },
  settings: {
    component: 'settingsWindow',
    title: 'settings.title',
    owner: 'shell',
  },
  proposals: {
    component: 'proposalsPanel',
    title: 'ai.proposalsTitle',
    owner: 'ai',
  },
  research: {
    component: 'researchPanel',
    title: 'research.title',
    owner: 'ai',
  },
  assistant: { component: 'assistantPanel', title: 'assistant.title', owner: 'ai' },
} as const satisfies Record<string, PanelEntry>

export type RegistryPanelId = keyof typeof panelRegistry

/** The person list, card and family: only the layout builders place them. */
export const builderPanels = {
  persons: {
    component: 'personList',
    title: 'persons.title',
    owner: 'editing',
  },
  card: { component: 'personCard', title: 'tabs.card', owner: 'editing' },
  family: { component: 'familyPanel', title: 'family.title', owner: 'editing' },
} as const satisfies Record<string, PanelEntry>

export type PanelId = RegistryPanelId | keyof typeof builderPanels

const allPanels: Record<string, PanelEntry> = { ...panelRegistry, ...builderPanels }

/** The views the owners contributed, by panel id. */
export const panelViews = orderedRegistry<PanelView>('panels', Object.keys(allPanels))

/** The registry entry of an id the open-panel event may open; nothing for any other. */
export function registryEntry(id: string): PanelEntry | undefined {
  return Object.hasOwn(panelRegistry, id) ? (panelRegistry as Record<string, PanelEntry>)[id] : undefined
}

/** Any panel's entry, the builders' three included. */
export function panelEntry(id: string): PanelEntry | undefined {
  return Object.hasOwn(allPanels, id) ? allPanels[id] : undefined
}

/** True when the panel's owner has built it, so it can be shown. */
export function isPanelBuilt(id: string): boolean {
  return panelViews.has(id)
}

/** The registry's panels that can be opened now, in registry order. */
export function builtRegistryPanels(): RegistryPanelId[] {
  return (Object.keys(panelRegistry) as RegistryPanelId[]).filter(isPanelBuilt)
}

/** Components of the built panels by component id, for the dock. */
export function builtPanelViews(): Record<string, PanelView> {
  const views: Record<string, PanelView> = {}
  for (const [id, view] of panelViews.inOrder()) views[allPanels[id].component] = view
  return views
}

/** Panels whose tab title follows a key of its own rather than the registry title. */
const titleOverrides: Readonly<Record<string, string>> = { issues: 'validation.tabTitle' }

/** The message key a panel's tab is titled with after a restore or a language change. */
export function panelTitleKey(id: string): string | undefined {
  return Object.hasOwn(titleOverrides, id) ? titleOverrides[id] : panelEntry(id)?.title
}

panelViews.contribute('settings', () => import('../settings/SettingsWindow.vue'), 'shell')
