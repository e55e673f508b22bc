// The pieces of person editing that the search panels show: the person picker of a
// query's person condition and the compact row of a group's member. Person editing fills
// this slot, so search shows them without building on it.
import type PersonPicker from '@/editing/components/PersonPicker.vue'
import type QuickPersonRow from '@/editing/components/QuickPersonRow.vue'
import { soleSlotEntry } from '@/shell/contributions/slots'

export interface SearchPersonPieces {
  picker: typeof PersonPicker
  row: typeof QuickPersonRow
}

declare module '@/shell/contributions/slots' {
  interface SlotTypes {
    'search.personPieces': SearchPersonPieces
  }
}

export function searchPersonPieces(): SearchPersonPieces {
  const pieces = soleSlotEntry('search.personPieces')
  if (!pieces) throw new Error('no room offers the person picker and person row to the search')
  return pieces
}
