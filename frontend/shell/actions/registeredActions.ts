// Every action the frame offers, in the action order: the frame's own beside those the
// rooms contributed. Each one reads the stores when it is asked, never a copy of them.
import { frameState } from '../contributions/frameState'
import { ContributionError } from '../contributions/orderedRegistry'
import { invokePlugin } from '../platform/channel'
import { usePrefsStore } from '../stores/prefs'
import { useUiStore } from '../stores/ui'
import { openPanel, resetLayoutEvent } from '../workspace/dockHandle'
import { layoutIds } from '../workspace/layouts'
import { isPanelBuilt } from '../workspace/panelRegistry'
import type { Action } from './action'
import { actionOrder, contributedActions, panelWindowIds } from './actionOrder'
import { quitApp } from './quitApp'

export type { Action } from './action'

/** Where the Help menu's documentation lives. */
export const documentationAddress = 'https://verdalin.nl/docs'

const zoomStep = 0.1

const treeOpen = () => frameState.treeOpen()

function zoomBy(step: number): void {
  const prefsStore = usePrefsStore()
  prefsStore.setZoom(prefsStore.prefs.zoom + step)
}

// Only panels that have been built get their action, so no menu offers an empty panel.
function panelWindowActions(): Action[] {
  return panelWindowIds
    .filter(isPanelBuilt)
    .map((id) => ({ id: `window.${id}`, enabled: treeOpen, run: () => openPanel(id) }))
}

function frameActions(): Action[] {
  return [
    { id: 'app.quit', run: quitApp },
    { id: 'palette.open', enabled: treeOpen, run: () => (useUiStore().paletteOpen = true) },
    { id: 'view.toggleTheme', run: () => useUiStore().toggleTheme() },
    { id: 'view.zoomIn', run: () => zoomBy(zoomStep) },
    { id: 'view.zoomOut', run: () => zoomBy(-zoomStep) },
    { id: 'view.zoomReset', run: () => usePrefsStore().setZoom(1) },
    ...layoutIds.map((id) => ({ id: `layout.${id}`, enabled: treeOpen, run: () => usePrefsStore().requestLayout(id) })),
    { id: 'window.resetLayout', enabled: treeOpen, run: () => window.dispatchEvent(new Event(resetLayoutEvent)) },
    ...panelWindowActions(),
    { id: 'help.shortcuts', run: () => (useUiStore().shortcutsOpen = true) },
    { id: 'help.docs', run: () => invokePlugin('opener', 'open_url', { url: documentationAddress }) },
  ]
}

export function registeredActions(): Action[] {
  const byId = new Map<string, Action>(contributedActions.inOrder())
  for (const action of frameActions()) {
    if (byId.has(action.id)) throw new ContributionError(`the action "${action.id}" is the frame's own`)
    byId.set(action.id, action)
  }
  return actionOrder.flatMap((id) => byId.get(id) ?? [])
}
