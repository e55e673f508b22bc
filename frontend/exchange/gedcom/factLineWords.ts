// Words the 7.0 export writes where GEDCOM 7 demands a line the tree has no value
// for, and the import reads back as none; and the extension that carries an event's
// description, which a 7.0 event line cannot.
import { factTypeByTag } from '@/records/facts/factTypes'

/** The TYPE of an EVEN, FACT or IDNO the tree holds no type for: the fact's own name. */
export function untypedFactWord(tag: string): string {
  return factTypeByTag(tag)?.nl ?? tag
}

export const DESCRIPTION_TAG = '_DESC'
