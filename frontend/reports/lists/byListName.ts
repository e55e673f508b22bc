import type { ReportPerson } from '../view/reportPerson'

const collator = new Intl.Collator()

/** Stable, by the default locale-aware collation. */
export function byListName(persons: ReportPerson[]): ReportPerson[] {
  return persons.sort((a, b) => collator.compare(a.listName, b.listName))
}
