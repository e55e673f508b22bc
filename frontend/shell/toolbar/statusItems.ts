// Items of the status row that other rooms show about the open tree: the frame places them
// between the snapshot and the save state, in the order of their places, whatever the rooms' order.
import type { Component } from 'vue'
import { slotEntries } from '../contributions/slots'

export const statusPlaces = ['findings', 'sync', 'ai'] as const

export interface StatusItem {
  place: (typeof statusPlaces)[number]
  /** Shows itself only while it has something to say. */
  view: Component
}

declare module '@/shell/contributions/slots' {
  interface SlotTypes {
    'shell.statusItems': StatusItem
  }
}

export function statusItems(): StatusItem[] {
  return [...slotEntries('shell.statusItems')].sort((a, b) => statusPlaces.indexOf(a.place) - statusPlaces.indexOf(b.place))
}
