// The family book: one printable HTML file with a title page, a table of contents and
// the parts, each part starting on a new page.
import { escapeHtml } from '../render/escapeHtml'
import { reportCss } from '../render/reportCss'
import { localeLabels, reportHtml } from '../render/reportHtml'
import { inLocale, loadReportSettings, type ReportSettings } from '../settings/reportSettings'
import type { ViewDb } from '../view/viewQueries'
import { bookParts, type BookPart } from './bookParts'

export interface FamilyBookOptions {
  personId: string
  /** Absent: 5; null (an emptied field): the reports' own defaults. */
  generations?: number | null
  /** Absent or empty: "Familieboek" / "Family book". */
  title?: string | null
}

// The title's rule is written under `.report`, or the article rule for every `h1` there
// would take its margin and the title would not stand a third down its page.
const bookRules = ['.report .book-title { text-align: center; margin: 30vh 0 2em; break-after: page; }', '.toc { break-after: page; }', '.part { break-before: page; }'].join('\n')

/** The whole file, from parts already built. */
export function bookHtml(title: string, settings: ReportSettings, parts: readonly BookPart[]): string {
  const labels = localeLabels(settings)
  const contents = parts.map((part) => `<li><a href="#${part.id}">${escapeHtml(part.title)}</a></li>`).join('')
  const sections = parts.map((part) => `<section class="part" id="${part.id}">${reportHtml(part.document, { labels })}</section>`)
  return (
    `<!doctype html><html lang="${escapeHtml(String(settings.locale))}"><head><meta charset="utf-8"><title>${escapeHtml(title)}</title>` +
    `<style>${reportCss(settings)}\n${bookRules}</style></head><body>\n` +
    `<div class="report"><h1 class="book-title">${escapeHtml(title)}</h1>\n` +
    `<nav class="toc"><h2>${inLocale(settings, 'Inhoud', 'Contents')}</h2><ol>${contents}</ol></nav></div>\n` +
    `${sections.join('\n')}\n</body></html>`
  )
}

export async function familyBookHtml(db: ViewDb, options: FamilyBookOptions, settings?: ReportSettings, now = new Date()): Promise<string> {
  const bookSettings = settings ?? (await loadReportSettings(db))
  const generations = options.generations === undefined ? 5 : options.generations
  const parts = await bookParts(db, { personId: options.personId, generations }, bookSettings, now)
  return bookHtml(options.title || inLocale(bookSettings, 'Familieboek', 'Family book'), bookSettings, parts)
}
