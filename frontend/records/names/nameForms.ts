// The forms in which a name is shown, and the folding that makes names
// comparable without regard to letter case or accents.

/** The parts of a name record as stored in `names`; missing parts count as empty. */
export interface NameParts {
  title?: string | null
  given?: string | null
  nickname?: string | null
  prefix?: string | null
  surname?: string | null
  suffix?: string | null
  patronymic?: string | null
  sort_as?: string | null
}

const COMBINING_MARKS = /[\u0300-\u036f]/g

/** Case- and accent-free form for comparisons; letters without a decomposition (ß, Ø, Ĳ) stay. */
export function foldText(text: string): string {
  return text.normalize('NFD').replace(COMBINING_MARKS, '').toLowerCase().trim()
}

/** Trimmed parts joined by single blanks; empty and missing parts are left out. */
export function joinNameParts(...parts: (string | null | undefined)[]): string {
  const kept: string[] = []
  for (const part of parts) {
    const trimmed = part?.trim()
    if (trimmed) kept.push(trimmed)
  }
  return kept.join(' ')
}

/** "Jan van der Berg jr.": the name everywhere in the interface. */
export function displayName(name: NameParts): string {
  return joinNameParts(name.given, name.prefix, name.surname, name.suffix)
}

/** "mr. Jan van der Berg jr.": the heading form, with the title. */
export function fullName(name: NameParts): string {
  return joinNameParts(name.title, name.given, name.prefix, name.surname, name.suffix)
}

/** "Berg, Jan van der": surname first, for lists. */
export function listName(name: NameParts): string {
  const surname = name.surname?.trim() ?? ''
  const rest = joinNameParts(name.given, name.prefix)
  if (surname && rest) return `${surname}, ${rest}`
  return surname || rest
}

/** Whether the name holds anything of title, given names, prefix, surname or suffix. */
export function hasNameParts(name: NameParts): boolean {
  return fullName(name) !== ''
}
