// Letters of pseudonyms: A to Z, then AA, AB … AZ, BA … ZZ, then AAA (bijective base 26),
// so every count gets a short label of its own.

const alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ'

/** The letters for the n-th alias handed out (n from 0). */
export function pseudonymLetters(n: number): string {
  if (!Number.isInteger(n) || n < 0) throw new RangeError(`no pseudonym letters for ${n}`)
  let letters = ''
  for (let rest = n + 1; rest > 0; rest = Math.floor((rest - 1) / 26)) letters = alphabet[(rest - 1) % 26] + letters
  return letters
}
