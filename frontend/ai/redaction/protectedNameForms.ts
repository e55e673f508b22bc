// The ways a protected person's name may be written in free text. Only forms of two
// or more words count: a lone given name or surname is shared by too many people to
// be taken as a mention of this one.
import { displayName, joinNameParts, type NameParts } from '@/records/names'

function isDistinctive(form: string): boolean {
  return form.includes(' ') && form.length >= 4
}

/** The forms of one name row, not yet normalised, each once. */
export function nameForms(name: NameParts): string[] {
  const given = joinNameParts(name.given)
  const surname = joinNameParts(name.surname)
  const prefixed = joinNameParts(name.prefix, name.surname)
  const patronymic = joinNameParts(name.patronymic)
  const forms: string[] = []
  const add = (form: string) => {
    if (isDistinctive(form)) forms.push(form)
  }
  if (prefixed) {
    add(joinNameParts(given, prefixed))
    add(joinNameParts(given, surname))
    // "Dijk, Jan" and "van Dijk, Jan", as in indexes and registers.
    if (given && surname) forms.push(`${surname}, ${given}`, `${prefixed}, ${given}`)
    for (const single of given.split(/\s+/u)) if (single) add(joinNameParts(single, prefixed))
    // Without a nickname this would be the bare surname, which names the whole family.
    const nickname = joinNameParts(name.nickname)
    if (nickname) add(joinNameParts(nickname, prefixed))
    add(joinNameParts(given, patronymic, prefixed))
  }
  if (patronymic) add(joinNameParts(given, patronymic))
  add(displayName(name))
  return [...new Set(forms)]
}

/** The name a record gives a participant, when it is distinctive enough to look for. */
export function participantNameForm(nameText: string | null): string | null {
  const form = nameText?.trim() ?? ''
  return isDistinctive(form) ? form : null
}
