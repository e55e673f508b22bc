// The order of every action the frame offers. The frame defines its own; each other is
// contributed by the room that does its work.
import { orderedRegistry } from '../contributions/orderedRegistry'
import { layoutIds } from '../workspace/layouts'
import type { Action } from './action'

/** The relatives the navigation actions go to. */
export const relativeActionKinds = ['father', 'mother', 'partner', 'child', 'sibling'] as const

/** Panels that have an action `window.<id>` of their own, in registry order. */
export const panelWindowIds = [
  'sources', 'media', 'places', 'institutions', 'issues', 'rules', 'duplicates', 'groups', 'recent', 'favorites',
  'todos', 'thesaurus', 'tree', 'cardTemplates', 'timeline', 'reports', 'history', 'snapshots', 'diff', 'branches', 'review',
  'calendar', 'kinship', 'decorativeTree', 'statistics', 'publish', 'maintenance', 'settings',
] as const

export const actionOrder: readonly string[] = [
  'file.newTree', 'file.open', 'file.finder', 'file.close', 'file.backup', 'history.snapshot', 'branch.share',
  'file.rename', 'file.importGedcom', 'file.exportGedcom', 'file.save', 'app.quit',
  'sync.link', 'sync.openFromHub', 'sync.now', 'sync.share', 'sync.sharedWithMe',
  'edit.undo', 'edit.redo', 'edit.redoAlt',
  'person.new', 'person.delete', 'person.setReference', 'person.copyToTree', 'person.toggleFavorite',
  'nav.back', 'nav.forward', 'nav.reference', ...relativeActionKinds.map((kind) => `nav.${kind}`),
  'palette.open', 'search.focus',
  'view.toggleTheme', 'view.zoomIn', 'view.zoomOut', 'view.zoomReset',
  ...layoutIds.map((id) => `layout.${id}`), 'window.resetLayout',
  ...panelWindowIds.map((id) => `window.${id}`),
  'window.map', 'window.globe', 'window.assistant', 'window.proposals', 'window.research', 'ai.settings',
  'help.shortcuts', 'help.feedback', 'help.checkUpdates', 'help.whatsNew', 'help.about', 'help.docs',
]

/** The actions the rooms contributed, by id. */
export const contributedActions = orderedRegistry<Action>('actions', actionOrder)
