// Reading a stored arrangement back into the dock.
import type { DockviewApi, SerializedDockview } from 'dockview-vue'
import type { DockLayoutJson } from '../prefs/preferences'
import { fitPopoutsToMonitors, hasPopouts, listMonitors, plainCopy } from './popouts'

/** The dock's arrangement as plain JSON, to keep in the preferences. */
export function layoutJson(dock: DockviewApi): DockLayoutJson {
  return plainCopy(dock.toJSON())
}

/**
 * Loads a stored arrangement, pop-outs on a monitor that is gone folded back first.
 * True when the dock read it and holds a panel; false when it failed, or when
 * `stillWanted` says the dock went away while the monitors were asked for.
 */
export async function restoreLayout(dock: DockviewApi, json: unknown, stillWanted: () => boolean): Promise<boolean> {
  let layout = json
  if (hasPopouts(json)) {
    layout = fitPopoutsToMonitors(json, await listMonitors())
    if (!stillWanted()) return false
  }
  return loadLayout(dock, layout)
}

/** Lets the dock read a layout; true when it did and holds at least one panel. */
export function loadLayout(dock: DockviewApi, json: unknown): boolean {
  try {
    dock.fromJSON(plainCopy(json) as SerializedDockview)
    return dock.panels.length > 0
  } catch {
    return false
  }
}
