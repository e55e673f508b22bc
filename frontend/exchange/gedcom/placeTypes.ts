// The words that name the kind of a place, as a PLAC's FORM (City, County, State,
// Country) and Gramps' place types write them, and the tree's place types.

const TYPE_OF_WORD: ReadonlyMap<string, string | null> = new Map([
  ['country', 'country'],
  ['state', 'province'],
  ['province', 'province'],
  ['region', 'province'],
  ['department', 'province'],
  ['county', 'municipality'],
  ['municipality', 'municipality'],
  ['district', 'municipality'],
  ['borough', 'municipality'],
  ['city', 'city'],
  ['town', 'city'],
  ['village', 'village'],
  ['hamlet', 'village'],
  ['street', 'street'],
  ['cemetery', 'cemetery'],
  ['parish', 'other'],
  ['locality', 'other'],
  ['neighborhood', 'other'],
  ['farm', 'other'],
  ['building', 'other'],
  ['number', 'other'],
  ['other', 'other'],
  ['unknown', null],
  ['', null],
])

/** The tree's type of a place word, in any case (null: no type); undefined for a word the tree has no type for. */
export function placeTypeOfWord(word: string): string | null | undefined {
  return TYPE_OF_WORD.get(word.trim().toLowerCase())
}

const WORD_OF_TYPE: ReadonlyMap<string, string> = new Map([
  ['country', 'Country'],
  ['province', 'Province'],
  ['municipality', 'Municipality'],
  ['city', 'City'],
  ['village', 'Village'],
  ['street', 'Street'],
  ['cemetery', 'Cemetery'],
  ['other', 'Other'],
])

/** The FORM of a place chain, narrowest first: null when no place in it has a type, or when a name or type would not read back. */
export function placeFormOfChain(chain: readonly { name: string; type: string | null }[]): string | null {
  if (chain.every((place) => place.type === null) || chain.some((place) => place.name.includes(','))) return null
  const words = chain.map((place) => (place.type === null ? 'Unknown' : WORD_OF_TYPE.get(place.type)))
  return words.includes(undefined) ? null : words.join(', ')
}
