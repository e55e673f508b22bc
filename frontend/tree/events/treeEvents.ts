// The events of an open tree, on one emitter that the tree store keeps for its life.
import mitt, { type Emitter } from 'mitt'
import type { CommandEvent } from '@/versions/command'

export type TreeEventMap = {
  'command.executed': CommandEvent
  'command.undone': CommandEvent
  'command.redone': CommandEvent
  'sync.applied': { commands: number }
  'tree.opened': { path: string; name: string }
  'selection.changed': { personId: string | null }
}

export type TreeEvents = Emitter<TreeEventMap>

export function createTreeEvents(): TreeEvents {
  return mitt<TreeEventMap>()
}

/** The events after which every data view reads again. */
export const dataChangeEvents = ['command.executed', 'command.undone', 'command.redone', 'sync.applied'] as const
