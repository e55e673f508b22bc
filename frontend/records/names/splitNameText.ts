// Splitting one typed name into given names, surname prefix and surname.

/** Surname particles, matched exactly: a capitalised "Van" is no particle. */
export const NAME_PARTICLES: ReadonlySet<string> = new Set([
  'van', 'de', 'der', 'den', 'het', "'t", 'ten', 'ter', 'te', 'in', 'op', 'la', 'le', 'du', 'von', 'zu',
])

export interface SplitName {
  given?: string | null
  prefix?: string | null
  surname?: string
}

/** The last word is the surname, particles before it the prefix; a single word is a given name. */
export function splitNameText(text: string): SplitName {
  const words = text.trim().split(/\s+/).filter(Boolean)
  if (words.length === 0) return {}
  if (words.length === 1) return { given: words[0] }

  const surnameAt = words.length - 1
  let prefixAt = surnameAt
  while (prefixAt > 0 && NAME_PARTICLES.has(words[prefixAt - 1])) prefixAt--
  const given = words.slice(0, prefixAt)
  const prefix = words.slice(prefixAt, surnameAt)
  return {
    given: given.length ? given.join(' ') : null,
    prefix: prefix.length ? prefix.join(' ') : null,
    surname: words[surnameAt],
  }
}
