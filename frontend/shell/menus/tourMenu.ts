// The Help menu's tour submenu, filled by the room that runs the tour: the complete tour,
// then one entry per part on offer, each marked once seen.
import { soleSlotEntry } from '../contributions/slots'

export interface TourMenuPart {
  id: string
  title: string
  seen: boolean
}

export interface TourMenu {
  parts(): readonly TourMenuPart[]
  /** Starts the complete tour, or the part with this id. */
  start(which?: string): void
}

declare module '@/shell/contributions/slots' {
  interface SlotTypes {
    'menuBar.tour': TourMenu
  }
}

export const tourMenu = (): TourMenu | undefined => soleSlotEntry('menuBar.tour')
