// How the shortcut settings group actions: under the menu whose heading names them.

const groupOfWord: Record<string, string> = {
  file: 'file',
  app: 'file',
  edit: 'edit',
  person: 'person',
  nav: 'tree',
  search: 'tree',
  palette: 'tree',
  view: 'view',
  layout: 'view',
  window: 'window',
  reports: 'window',
  history: 'window',
  help: 'help',
  ai: 'ai',
}

export const shortcutGroupOrder = ['file', 'edit', 'person', 'tree', 'view', 'window', 'ai', 'help', 'tools'] as const

export function shortcutGroupOf(actionId: string): string {
  return groupOfWord[actionId.split('.')[0]] ?? 'tools'
}

export interface ShortcutGroup<Row> {
  group: string
  rows: Row[]
}

/** The rows under their group headings, groups in menu order, rows sorted by label. */
export function groupShortcutRows<Row extends { id: string; label: string }>(rows: readonly Row[]): ShortcutGroup<Row>[] {
  return shortcutGroupOrder
    .map((group) => ({
      group,
      rows: rows.filter((row) => shortcutGroupOf(row.id) === group).sort((a, b) => a.label.localeCompare(b.label)),
    }))
    .filter((entry) => entry.rows.length > 0)
}

/** The actions in conflict: every action of a combination that names two or more. */
export function conflictingActions(conflicts: readonly { actions: readonly string[] }[]): Set<string> {
  return new Set(conflicts.flatMap((conflict) => conflict.actions))
}
