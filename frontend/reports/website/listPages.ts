// The pages that list persons: the surname index, one page per surname, and the couples.
import { dateText } from '../document/personText'
import { byListName } from '../lists/byListName'
import { escapeHtml } from '../render/escapeHtml'
import { inLocale } from '../settings/reportSettings'
import type { ReportPerson } from '../view/reportPerson'
import { personLink, type SitePersons } from './siteLinks'
import { sitePage, type SiteLanguage } from './sitePage'
import { distinctSlugs } from './slugify'

export interface SurnameGroup {
  name: string
  slug: string
  persons: ReportPerson[]
}

/** The persons with a page, by surname with prefix, in the language's order of names. */
export function surnameGroups(site: SitePersons, language: SiteLanguage): SurnameGroup[] {
  const noSurname = inLocale(language.settings, '(zonder achternaam)', '(no surname)')
  const groups = new Map<string, ReportPerson[]>()
  for (const person of site.persons.values()) {
    if (person.hidden === 'omit' || person.hidden === 'label') continue
    const name = person.surname.trim() || noSurname
    const group = groups.get(name)
    if (group) group.push(person)
    else groups.set(name, [person])
  }
  const collator = new Intl.Collator(language.settings.locale)
  const names = [...groups.keys()].sort(collator.compare)
  const slugs = distinctSlugs(names)
  return names.map((name) => ({ name, slug: slugs.get(name)!, persons: byListName(groups.get(name)!) }))
}

export function surnameIndexPage(language: SiteLanguage, groups: readonly SurnameGroup[]): string {
  const title = inLocale(language.settings, 'Familienamen', 'Surnames')
  const items = groups.map((group) => `<li><a href="surnames/${group.slug}.html">${escapeHtml(group.name)}</a> (${group.persons.length})</li>`)
  return sitePage(language, 0, title, `<h1>${title}</h1>\n<ul class="cols">\n${items.join('\n')}\n</ul>`)
}

export function surnamePage(site: SitePersons, language: SiteLanguage, group: SurnameGroup): string {
  const rows = group.persons.map((person) => {
    const shown = person.hidden === 'none'
    const born = shown ? escapeHtml(dateText(language.settings, person.birth)) : ''
    const died = shown ? escapeHtml(dateText(language.settings, person.death)) : ''
    return `<tr><td>${personLink(site, language, 1, person.id)}</td><td>${born}</td><td>${died}</td></tr>`
  })
  return sitePage(language, 1, group.name, `<h1>${escapeHtml(group.name)}</h1>\n<table>\n${rows.join('\n')}\n</table>`)
}

export function familiesPage(site: SitePersons, language: SiteLanguage, couples: readonly [string | null, string | null][]): string {
  const title = inLocale(language.settings, 'Gezinnen', 'Families')
  const items: string[] = []
  for (const [one, two] of couples) {
    const first = personLink(site, language, 0, one)
    const second = personLink(site, language, 0, two)
    if (first !== null && second !== null) items.push(`<li>${first} &amp; ${second}</li>`)
  }
  return sitePage(language, 0, title, `<h1>${title}</h1>\n<ul>\n${items.join('\n')}\n</ul>`)
}
