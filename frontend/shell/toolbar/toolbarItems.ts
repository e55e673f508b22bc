// The toolbar's fixed items and whether their subsystem is built, so that neither the
// toolbar nor its settings offer an item that would do nothing. A room draws the items
// that are its own; the toolbar keeps their places.
import type { Component } from 'vue'
import { useActions } from '../actions/useActions'
import { soleSlotEntry } from '../contributions/slots'
import { workspaceIds, workspaceMainPanel } from '../workspace/layouts'
import { isPanelBuilt } from '../workspace/panelRegistry'

export const toolbarItems = ['relatives', 'workspaces', 'search', 'reports', 'branch', 'save', 'theme'] as const

/** The items a room draws. */
export type RoomToolbarItem = 'reports'

declare module '@/shell/contributions/slots' {
  interface SlotTypes {
    'shell.toolbar.reports': Component
  }
}

/** The view a room contributed for the item, or undefined while none did. */
export function roomToolbarItem(id: RoomToolbarItem): Component | undefined {
  return soleSlotEntry(`shell.toolbar.${id}`)
}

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
      return roomToolbarItem('reports') !== undefined
    default:
      return true
  }
}
