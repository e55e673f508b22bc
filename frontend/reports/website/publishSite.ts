// The static website of the whole tree: per language a surname index, surname pages, the
// couples, a search page and one page per person, with one style sheet and the portraits.
// The privacy filter is always on here, whatever the report settings say: a website is
// handed to others.
import { escapeHtml } from '../render/escapeHtml'
import type { PublishResult } from '../publish/publishResult'
import { dateText } from '../document/personText'
import type { ReportSettings } from '../settings/reportSettings'
import { reportViewOfAll } from '../view/personReportView'
import type { ViewDb } from '../view/viewQueries'
import { familiesPage, surnameGroups, surnameIndexPage, surnamePage } from './listPages'
import { personPageNames } from './pageNames'
import { personPage } from './personPage'
import { searchIndexJson, searchIndexScript, searchIndexScriptName, searchPage, type SearchEntry } from './searchPage'
import { personPagePath, type SitePersons } from './siteLinks'
import type { SiteLanguage } from './sitePage'
import { siteStyle } from './siteStyle'
import { readCouples, readFamily } from './siteFamily'

export interface SiteOptions {
  languages?: readonly string[]
  title?: string
}

export const defaultSiteLanguages: readonly string[] = ['nl', 'en']

// Language codes become folder names.
const languageCode = /^[a-z]{2,3}(-[A-Za-z0-9]{2,8})*$/

function checkedLanguages(languages: readonly string[]): readonly string[] {
  for (const code of languages) if (!languageCode.test(code)) throw new Error(`refused: language code ${JSON.stringify(code)}`)
  if (languages.length === 0) throw new Error('refused: no language for the website')
  return languages
}

function rootIndex(language: string, siteTitle: string): string {
  const title = escapeHtml(siteTitle)
  return `<!doctype html>\n<html lang="${language}">\n<head><meta charset="utf-8"><title>${title}</title><meta http-equiv="refresh" content="0; url=${language}/index.html"></head>\n<body><a href="${language}/index.html">${title}</a></body>\n</html>\n`
}

export async function publishSite(db: ViewDb, reportSettings: ReportSettings, options: SiteOptions = {}, now = new Date()): Promise<PublishResult> {
  const languages = checkedLanguages(options.languages ?? defaultSiteLanguages)
  const family = await readFamily(db)
  const couples = await readCouples(db)
  const result: PublishResult = { files: [{ path: 'style.css', content: siteStyle }], media: [], hidden: 0 }
  const copied = new Set<string>()
  let pageNames: Map<string, string> | null = null
  for (const [at, locale] of languages.entries()) {
    const settings: ReportSettings = { ...reportSettings, locale, privacy: { ...reportSettings.privacy, enabled: true } }
    const view = await reportViewOfAll(db, settings, now)
    pageNames ??= personPageNames(view.persons.keys())
    const site: SitePersons = { persons: view.persons, pageNames }
    const language: SiteLanguage = {
      settings,
      siteTitle: options.title ?? (locale === 'nl' ? 'Stamboom' : 'Family tree'),
      otherLanguage: languages.find((other) => other !== locale) ?? null,
    }
    const withPage = [...view.persons.values()].filter((person) => person.hidden === 'none' || person.hidden === 'name')
    const groups = surnameGroups(site, language)
    const search: SearchEntry[] = withPage.map((person) => ({ n: person.name, u: personPagePath(site, person.id), b: person.hidden === 'none' ? dateText(settings, person.birth) : '' }))
    const add = (path: string, content: string) => result.files.push({ path: `${locale}/${path}`, content })
    add('index.html', surnameIndexPage(language, groups))
    for (const group of groups) add(`surnames/${group.slug}.html`, surnamePage(site, language, group))
    add('families.html', familiesPage(site, language, couples))
    add('search.json', searchIndexJson(search))
    add(searchIndexScriptName, searchIndexScript(search))
    add('search.html', searchPage(language))
    for (const person of withPage) {
      add(personPagePath(site, person.id), personPage(site, language, family, person))
      if (person.hidden !== 'none' || person.portrait === null || copied.has(person.portrait)) continue
      copied.add(person.portrait)
      result.media.push({ fileName: person.portrait, path: `media/${person.portrait}` })
    }
    if (at === 0) {
      result.files.push({ path: 'index.html', content: rootIndex(locale, language.siteTitle) })
      result.hidden = [...view.persons.values()].filter((person) => person.hidden !== 'none').length
    }
  }
  return result
}
