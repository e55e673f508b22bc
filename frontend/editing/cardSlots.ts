// What other rooms add to the person card: tabs after the user's own, and buttons in the
// header that open a dialog about the person.
import type { Component } from 'vue'
import type { CardTabPanel } from './components/cardTabs'

/** A tab another room adds; it follows the user's tabs and is never dragged or stored in their order. */
export interface AddedCardTab extends CardTabPanel {
  /** The tab's id, for tab requests and the tour's anchor `card-tab-<id>`. */
  id: string
  /** Whether the card offers the tab now. */
  shown: () => boolean
}

export interface CardHeaderButton {
  /** Names the button's attribute `data-<id>-button`. */
  id: string
  icon: Component
  /** Message keys of the label and the tooltip. */
  label: string
  tip: string
  /** Opened by the button, with the properties `open` (two-way), `personId` and `personName`. */
  dialog: Component
}

declare module '@/shell/contributions/slots' {
  interface SlotTypes {
    'editing.cardTabs': AddedCardTab
    'editing.cardHeaderButtons': CardHeaderButton
  }
}
