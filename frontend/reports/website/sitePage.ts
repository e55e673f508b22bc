// The frame every page of one language shares, and the links between its pages.
import { escapeHtml } from '../render/escapeHtml'
import { inLocale, type ReportSettings } from '../settings/reportSettings'

export interface SiteLanguage {
  settings: ReportSettings
  siteTitle: string
  /** The language whose index the header links to, if another is written. */
  otherLanguage: string | null
}

/** 0 for a page in the language folder, 1 for one in `surnames` or `persons`. */
export type PageDepth = 0 | 1

export const upTo = (depth: PageDepth) => (depth === 0 ? '' : '../')

export function sitePage(language: SiteLanguage, depth: PageDepth, pageTitle: string, body: string): string {
  const { settings, siteTitle, otherLanguage } = language
  const up = upTo(depth)
  const title = escapeHtml(siteTitle)
  const links = [`<a href="${up}families.html">${inLocale(settings, 'Gezinnen', 'Families')}</a>`, `<a href="${up}search.html">${inLocale(settings, 'Zoeken', 'Search')}</a>`]
  if (otherLanguage !== null) links.push(`<a href="${up}../${otherLanguage}/index.html">${escapeHtml(otherLanguage.toUpperCase())}</a>`)
  return [
    '<!doctype html>',
    `<html lang="${escapeHtml(settings.locale)}">`,
    `<head><meta charset="utf-8"><meta name="viewport" content="width=device-width,initial-scale=1"><title>${escapeHtml(pageTitle)} — ${title}</title><link rel="stylesheet" href="${up}../style.css"></head>`,
    '<body>',
    `<header><a href="${up}index.html">${title}</a><span>${links.join(' · ')}</span></header>`,
    `<main>${body}</main>`,
    `<footer>${inLocale(settings, 'Gemaakt met Verdalin', 'Made with Verdalin')}</footer>`,
    '</body>',
    '</html>',
    '',
  ].join('\n')
}
