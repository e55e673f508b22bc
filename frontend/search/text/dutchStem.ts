// A rough Dutch stem: enough to let "bakkerij" also find "bakker" and "jansen" find
// "janssens", without a dictionary.

const suffixes = ['erij', 'heid', 'rij', 'ij', 'en', 'er', 'e', 's']
const shortestWord = 5
const shortestStem = 4

/** The word without its first fitting suffix, or null when no suffix leaves a stem of four letters. */
export function dutchStem(word: string): string | null {
  if (word.length < shortestWord) return null
  for (const suffix of suffixes) {
    if (word.endsWith(suffix) && word.length - suffix.length >= shortestStem) return word.slice(0, -suffix.length)
  }
  return null
}
