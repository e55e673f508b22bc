// The words under a CHIL line that say how a child belongs to the father (_FREL)
// and the mother (_MREL), as Family Tree Maker, RootsMagic and Gramps' own types
// name them, and the tree's parent link types they stand for.

const TYPE_OF_WORD: ReadonlyMap<string, string> = new Map([
  ['birth', 'biological'],
  ['natural', 'biological'],
  ['biological', 'biological'],
  ['adopted', 'adoptive'],
  ['adoptive', 'adoptive'],
  ['step', 'step'],
  ['stepchild', 'step'],
  ['foster', 'foster'],
  ['recognized', 'recognized'],
  ['recognised', 'recognized'],
  ['unknown', 'unknown'],
])

const WORD_OF_TYPE: ReadonlyMap<string, string> = new Map([
  ['adoptive', 'Adopted'],
  ['step', 'Step'],
  ['foster', 'Foster'],
  ['recognized', 'Recognized'],
  ['unknown', 'Unknown'],
])

/** The parent link type a word names, in any case; undefined for a word no type fits (Sponsored, a word of one's own). */
export function childLinkTypeOfWord(word: string): string | undefined {
  return TYPE_OF_WORD.get(word.trim().toLowerCase())
}

/** The word written for a parent link type; none for a biological link, which needs none. */
export function childLinkWordOfType(type: string): string | undefined {
  return WORD_OF_TYPE.get(type)
}
