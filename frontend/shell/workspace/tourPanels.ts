// Panels that the guided tour opens for a step and closes again when it ends.
import { dockHandle, openPanel } from './dockHandle'

const pollMs = 50
const pollTries = 20
const settleMs = 150

const tourOpened = new Set<string>()

const pause = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms))

/** Opens or focuses a panel; only a panel this call opened is closed by `closeTourPanels`. */
export async function openPanelForTour(id: string): Promise<void> {
  const dock = dockHandle.value
  if (!dock) return
  const open = dock.getPanel(id)
  if (open) {
    open.api.setActive()
    return
  }
  openPanel(id)
  for (let tries = 0; tries < pollTries && !dock.getPanel(id); tries++) await pause(pollMs)
  if (dock.getPanel(id)) tourOpened.add(id)
  await pause(settleMs)
}

export function closeTourPanels(): void {
  const dock = dockHandle.value
  for (const id of tourOpened) dock?.getPanel(id)?.api.close()
  tourOpened.clear()
}
