// Words the 7.0 export writes where GEDCOM 7 demands a line the tree has no value
// for, and the import reads back as none; and the extension that carries an event's
// description, which a 7.0 event line cannot.
import { factTypeByTag } from '@/records/facts/factTypes'

/** The fact types under which 7.0 requires a TYPE. */
export const TYPE_REQUIRED_7: ReadonlySet<string> = new Set(['EVEN', 'FACT', 'IDNO'])

/** The TYPE of an EVEN, FACT or IDNO the tree holds no type for: the fact's own name. */
export function untypedFactWord(tag: string): string {
  return factTypeByTag(tag)?.nl ?? tag
}

/** Under a 7.0 TYPE whose real type is that same word, which alone would read back as no type. */
export const TYPE_KEPT_TAG = '_TYPED'

export const DESCRIPTION_TAG = '_DESC'
