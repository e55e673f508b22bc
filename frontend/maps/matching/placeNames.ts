// Place names as the matching reads them: the key the gazetteer is searched under and the
// context (province, country) that a name carries after commas or in brackets.
import { placeKey } from './placeKey.mjs'

/** The gazetteer's own key rule, so a name finds the entries the file was built with. */
export const normalizePlaceName: (text: string) => string = placeKey

export interface SplitPlaceName {
  name: string
  context: string[]
}

const trailingBrackets = /^(.*\S)\s*\(([^()]*)\)$/s

/** "Leiden (Zuid-Holland), Nederland" → Leiden with the context Zuid-Holland, Nederland. */
export function splitPlaceName(text: string): SplitPlaceName {
  const [first = '', ...rest] = text
    .split(',')
    .map((part) => part.trim())
    .filter((part) => part !== '')
  const bracketed = trailingBrackets.exec(first)
  if (bracketed) return { name: bracketed[1], context: [bracketed[2].trim(), ...rest] }
  return { name: first, context: rest }
}

/** Islands whose places are searched under their capital, with the island's country as context. */
export const islandCapitals: ReadonlyMap<string, { key: string; country: string }> = new Map([
  ['aruba', { key: 'oranjestad', country: 'aw' }],
  ['curacao', { key: 'willemstad', country: 'cw' }],
  ['bonaire', { key: 'kralendijk', country: 'bq' }],
  ['sint maarten', { key: 'philipsburg', country: 'sx' }],
  ['sint eustatius', { key: 'oranjestad', country: 'bq' }],
  ['saba', { key: 'the bottom', country: 'bq' }],
  ['madeira', { key: 'funchal', country: 'pt' }],
])
