// How one person appears on the pages of others: a link to the page, "Privé", or nothing.
import { privateLabel } from '../document/personText'
import { escapeHtml } from '../render/escapeHtml'
import type { ReportPerson } from '../view/reportPerson'
import { upTo, type PageDepth, type SiteLanguage } from './sitePage'

export interface SitePersons {
  persons: Map<string, ReportPerson>
  /** Person id → the file stem of its page. */
  pageNames: Map<string, string>
}

/** The page path from the language folder. */
export const personPagePath = (site: SitePersons, personId: string) => `persons/${site.pageNames.get(personId)}.html`

/** Null for an omitted person or an id of no person. */
export function personLink(site: SitePersons, language: SiteLanguage, depth: PageDepth, personId: string | null): string | null {
  const person = personId === null ? undefined : site.persons.get(personId)
  if (!person || person.hidden === 'omit') return null
  if (person.hidden === 'label') return privateLabel(language.settings)
  return `<a href="${upTo(depth)}${personPagePath(site, person.id)}">${escapeHtml(person.name)}</a>`
}

/** The links of the persons that have one or show as "Privé". */
export function personLinks(site: SitePersons, language: SiteLanguage, depth: PageDepth, personIds: readonly string[]): string[] {
  return personIds.map((id) => personLink(site, language, depth, id)).filter((link): link is string => link !== null)
}
