// Texts of one byte a letter made from their letters in the page's own heap. A text
// the browser decodes (TextDecoder) is the browser's: each holds a handle the collector
// must call back for once the text dies, and a commit that cut its ids from such texts
// left the collector a single task of over a tenth of a second of those callbacks.

/** Letters made into a text by one call: a call takes each as an argument. */
const LETTERS_PER_CALL = 8192

/** The first `length` letters (each below 256) as a text of one byte a letter. */
export function oneByteText(letters: Uint8Array, length = letters.length): string {
  if (length <= LETTERS_PER_CALL) return String.fromCharCode.apply(null, letters.subarray(0, length) as unknown as number[])
  const pieces: string[] = []
  for (let from = 0; from < length; from += LETTERS_PER_CALL) {
    pieces.push(String.fromCharCode.apply(null, letters.subarray(from, Math.min(length, from + LETTERS_PER_CALL)) as unknown as number[]))
  }
  return pieces.join('')
}
