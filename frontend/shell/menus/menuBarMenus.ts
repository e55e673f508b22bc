// The menu bar's menus. An item is an action id, "-" (a separator), "recent" (the
// recent-trees submenu) or "tour" (the tour submenu).

export type MenuItem = string

export interface MenuDefinition {
  id: string
  items: readonly MenuItem[]
}

export const separator = '-'
export const recentItem = 'recent'
export const tourItem = 'tour'

export const menuBarMenus: readonly MenuDefinition[] = [
  {
    id: 'file',
    items: [
      'file.newTree', 'file.open', 'file.finder', recentItem, separator,
      'file.save', 'file.close', 'file.rename', separator,
      'file.backup', 'history.snapshot', separator,
      'file.importGedcom', 'file.exportGedcom', 'window.publish', separator,
      'window.settings', separator,
      'app.quit',
    ],
  },
  { id: 'edit', items: ['edit.undo', 'edit.redo', separator, 'search.focus', 'palette.open'] },
  {
    id: 'view',
    items: [
      'window.tree', 'window.timeline', 'window.map', 'window.globe', 'window.reports', separator,
      'view.zoomIn', 'view.zoomOut', 'view.zoomReset', 'view.toggleTheme', separator,
      'layout.invoeren', 'layout.onderzoeken', 'layout.presenteren', 'window.resetLayout',
    ],
  },
  { id: 'person', items: ['person.new', 'person.delete', separator, 'person.setReference', 'person.toggleFavorite', 'person.copyToTree'] },
  {
    id: 'tree',
    items: ['nav.back', 'nav.forward', 'nav.reference', separator, 'nav.father', 'nav.mother', 'nav.partner', 'nav.child', 'nav.sibling'],
  },
  {
    id: 'tools',
    items: [
      'window.calendar', 'window.kinship', 'window.decorativeTree', 'window.statistics', separator,
      'window.issues', 'window.rules', 'window.duplicates', separator,
      'window.maintenance',
    ],
  },
  { id: 'ai', items: ['window.assistant', 'window.proposals', 'window.research', separator, 'ai.settings'] },
  {
    id: 'window',
    items: [
      'window.history', 'window.snapshots', 'window.diff', 'window.branches', 'window.review', separator,
      'window.sources', 'window.media', 'window.places', 'window.institutions', separator,
      'window.recent', 'window.favorites', 'window.todos', separator,
      'window.groups', 'window.thesaurus',
    ],
  },
  { id: 'help', items: [tourItem, 'help.shortcuts', 'help.docs', 'help.feedback', separator, 'help.checkUpdates', 'help.whatsNew', 'help.about'] },
]

/**
 * The items of a menu that can be shown: those that `available` accepts, with the
 * separators that still stand between two of them.
 */
export function shownItems(items: readonly MenuItem[], available: (item: MenuItem) => boolean): MenuItem[] {
  const shown: MenuItem[] = []
  let separatorDue = false
  for (const item of items) {
    if (item === separator) {
      separatorDue = shown.length > 0
    } else if (available(item)) {
      if (separatorDue) shown.push(separator)
      shown.push(item)
      separatorDue = false
    }
  }
  return shown
}
