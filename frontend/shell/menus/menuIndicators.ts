// Small dots after a menu's title that rooms light up (a found update after Help); the
// text tells what the dot is about, and no text puts the dot out.
import { slotEntries } from '../contributions/slots'

export interface MenuIndicator {
  menu: string
  /** The dot's tooltip while it shows; null while it is out. */
  label: () => string | null
}

declare module '@/shell/contributions/slots' {
  interface SlotTypes {
    'menuBar.indicators': MenuIndicator
  }
}

/** The tooltip of the first lit dot of the menu, or null. */
export function menuIndicator(menu: string): string | null {
  for (const entry of slotEntries('menuBar.indicators')) {
    const label = entry.menu === menu ? entry.label() : null
    if (label) return label
  }
  return null
}
