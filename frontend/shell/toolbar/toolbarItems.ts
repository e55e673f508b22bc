// The toolbar's fixed items and whether their subsystem is built, so that neither the
// toolbar nor its settings offer an item that would do nothing.
import { useActions } from '../actions/useActions'
import { workspaceIds, workspaceMainPanel } from '../workspace/layouts'
import { isPanelBuilt } from '../workspace/panelRegistry'

export const toolbarItems = ['relatives', 'workspaces', 'search', 'reports', 'branch', 'save', 'theme'] as const

/** The workspaces whose main panel exists. */
export function builtWorkspaces(): string[] {
  return workspaceIds.filter((id) => isPanelBuilt(workspaceMainPanel[id]))
}

export function isItemBuilt(id: string): boolean {
  const { actions } = useActions()
  switch (id) {
    case 'relatives':
      return actions.has('nav.father')
    case 'workspaces':
      return builtWorkspaces().length > 0
    case 'search':
      return actions.has('palette.open')
    case 'reports':
      return isPanelBuilt('reports')
    default:
      return true
  }
}
