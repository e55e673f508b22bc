// One person's page: the name, and for a fully shown person the portrait, the facts,
// parents, partners, children and notes.
import { escapeHtml } from '../render/escapeHtml'
import { inLocale } from '../settings/reportSettings'
import type { ReportPerson } from '../view/reportPerson'
import { personLinks, type SitePersons } from './siteLinks'
import { sitePage, type SiteLanguage } from './sitePage'

export interface Family {
  parents: Map<string, string[]>
  children: Map<string, string[]>
}

/** The portrait's address from a person page; the name is encoded, so "#" or "%" in it still finds the file. */
export const portraitSource = (fileName: string) => `../../media/${encodeURIComponent(fileName)}`

function factRows(person: ReportPerson): string {
  const rows = person.facts.map((fact) => {
    const text = [fact.dateText, fact.place, fact.description].filter((part) => part !== '').join(', ')
    return `<tr><th>${escapeHtml(fact.label)}</th><td>${escapeHtml(text)}</td></tr>`
  })
  return `<table>${rows.join('')}</table>`
}

export function personPage(site: SitePersons, language: SiteLanguage, family: Family, person: ReportPerson): string {
  const { settings } = language
  const parts = [`<h1>${escapeHtml(person.name)}</h1>`]
  if (person.hidden === 'none') {
    if (person.portrait !== null) parts.push(`<img class="portrait" src="${escapeHtml(portraitSource(person.portrait))}" alt="${escapeHtml(person.name)}">`)
    parts.push(factRows(person))
    const parents = personLinks(site, language, 1, family.parents.get(person.id) ?? [])
    if (parents.length > 0) parts.push(`<h2>${inLocale(settings, 'Ouders', 'Parents')}</h2>`, `<p>${parents.join(' &amp; ')}</p>`)
    const partners = personLinks(site, language, 1, person.partners.map((partner) => partner.partnerId).filter((id): id is string => id !== null))
    if (partners.length > 0) parts.push('<h2>Partners</h2>', `<p>${partners.join(', ')}</p>`)
    const children = personLinks(site, language, 1, family.children.get(person.id) ?? [])
    if (children.length > 0) parts.push(`<h2>${inLocale(settings, 'Kinderen', 'Children')}</h2>`, `<ul>${children.map((child) => `<li>${child}</li>`).join('')}</ul>`)
    if (person.noteTexts.length > 0) parts.push(`<h2>${inLocale(settings, 'Notities', 'Notes')}</h2>`, ...person.noteTexts.map((note) => `<p>${escapeHtml(note)}</p>`))
  }
  return sitePage(language, 1, person.name, parts.join('\n'))
}
