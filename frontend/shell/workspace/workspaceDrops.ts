// Drags from outside the dock that it takes as a new panel: a room names the drag's data
// type, the panel that the drop adds and what it does first (a floating view that becomes
// a window of the workspace).
import { slotEntries } from '../contributions/slots'

export interface WorkspaceDrop {
  /** The data type the drag carries. */
  type: string
  /** The registry panel the drop adds. */
  panel: string
  /** Runs before the panel is added. */
  dropped: () => void
}

declare module '@/shell/contributions/slots' {
  interface SlotTypes {
    'shell.workspaceDrops': WorkspaceDrop
  }
}

export function workspaceDropFor(event: DragEvent | PointerEvent): WorkspaceDrop | undefined {
  const types = 'dataTransfer' in event ? event.dataTransfer?.types ?? [] : []
  return slotEntries('shell.workspaceDrops').find((drop) => types.includes(drop.type))
}
