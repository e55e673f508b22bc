// The one registry of actions: menus, shortcuts and buttons show and run actions by id.
import type { Action } from './action'
import { registeredActions } from './registeredActions'

export type { Action } from './action'

let registry: ReadonlyMap<string, Action> | null = null

function isEnabled(id: string): boolean {
  const action = registry?.get(id)
  if (!action) return false
  return action.enabled?.() ?? true
}

/** Starts the action; its caller neither waits for it nor tests whether it is enabled. */
function run(id: string): void {
  void registry?.get(id)?.run()
}

export function useActions() {
  registry ??= new Map(registeredActions().map((action) => [action.id, action]))
  return { actions: registry, isEnabled, run }
}
