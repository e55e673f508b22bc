// The name key of a place, the contract between the gazetteer file and the front end's
// place matching: the same text always gives the same key on both sides.

const saintWords = new Set(['st', 'ste', 'saint', 'sainte'])

/** "Sint-Michielsgestel" and "St. Michielsgestel" → "sint michielsgestel"; "Curaçao" → "curacao". */
export function placeKey(text) {
  const words = text
    .normalize('NFD')
    .replace(/\p{M}/gu, '')
    .toLowerCase()
    .replaceAll('ß', 'ss')
    .replaceAll('æ', 'ae')
    .replace(/[^\p{L}\p{N}]+/gu, ' ')
    .trim()
    .split(' ')
    .filter((word) => word !== '')
  return words.map((word) => (saintWords.has(word) ? 'sint' : word)).join(' ')
}
