import type { DockviewApi } from 'dockview-vue'
import { shallowRef } from 'vue'

/** The live dock; empty while no tree is open. Only the docking area writes it. */
export const dockHandle = shallowRef<DockviewApi | null>(null)

/** The window event that opens or focuses a registry panel; its detail is the panel id. */
export const openPanelEvent = 'verdalin:open-panel'
/** The window event that rebuilds the current workspace's default arrangement. */
export const resetLayoutEvent = 'verdalin:reset-layout'

export function openPanel(id: string): void {
  window.dispatchEvent(new CustomEvent(openPanelEvent, { detail: id }))
}
