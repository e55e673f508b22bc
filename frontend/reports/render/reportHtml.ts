// The HTML article of a document (preview, print, clipboard, family book) and the
// standalone HTML file. Every text passes escapeHtml; every attribute is double-quoted.
import type { ReportBlock, ReportDocument } from '../document/reportDocument'
import { inLocale, type ReportSettings } from '../settings/reportSettings'
import { escapeHtml } from './escapeHtml'
import { reportCss } from './reportCss'

/** An image address for a media file name of the tree, or nothing. */
export type PhotoUrl = (fileName: string) => string | null | undefined

export interface ReportHtmlOptions {
  photoUrl?: PhotoUrl
  labels?: { footnotes: string; index: string }
}

const element = (tag: string, text: string, className?: string) =>
  `<${tag}${className ? ` class="${className}"` : ''}>${escapeHtml(text)}</${tag}>`

function cloudHtml(items: { text: string; weight: number }[]): string {
  const max = Math.max(1, ...items.map((item) => item.weight))
  const spans = items.map((item) => {
    const size = (0.8 + (item.weight / max) * 1.6).toFixed(2)
    return `<span style="font-size: ${size}em" title="${escapeHtml(String(item.weight))}">${escapeHtml(item.text)}</span>`
  })
  return `<p class="cloud">${spans.join(' ')}</p>`
}

export function blockHtml(block: ReportBlock, photoUrl?: PhotoUrl): string {
  switch (block.kind) {
    case 'heading':
      return element(`h${block.level}`, block.text)
    case 'paragraph':
      return element('p', block.text)
    case 'table': {
      const head = block.head.length > 0 ? `<thead><tr>${block.head.map((cell) => element('th', cell)).join('')}</tr></thead>` : ''
      const rows = block.rows.map((row) => `<tr>${row.map((cell) => element('td', cell)).join('')}</tr>`).join('')
      return `<table>${head}<tbody>${rows}</tbody></table>`
    }
    case 'cloud':
      return cloudHtml(block.items)
    case 'entry': {
      const address = block.photo !== null && photoUrl ? photoUrl(block.photo) : null
      const image = address ? `<img src="${escapeHtml(address)}" alt="">` : ''
      const remark = block.remark ? element('span', block.remark, 'remark') : ''
      const name = `<div class="name">${escapeHtml(block.name)}${remark}</div>`
      const lines = block.lines.map((line) => element('p', line, 'line')).join('')
      const notes = block.notes.map((note) => element('p', note, 'note')).join('')
      return `<div class="entry">${element('div', block.number, 'nr')}<div>${image}${name}${lines}${notes}</div></div>`
    }
    default:
      return ''
  }
}

export function reportHtml(document: ReportDocument, options: ReportHtmlOptions = {}): string {
  const labels = options.labels ?? { footnotes: 'Bronnen', index: 'Index' }
  const parts = ['<article class="report">', element('h1', document.title)]
  if (document.subtitle) parts.push(element('p', document.subtitle, 'subtitle'))
  if (document.warnings.length > 0) parts.push(`<div class="warnings">${document.warnings.map((warning) => element('p', warning)).join('')}</div>`)
  for (const block of document.blocks) parts.push(blockHtml(block, options.photoUrl))
  if (document.footnotes.length > 0) {
    const items = document.footnotes.map((footnote) => element('li', footnote)).join('')
    parts.push(`<section class="footnotes">${element('h2', labels.footnotes)}<ol>${items}</ol></section>`)
  }
  if (document.index.length > 0) {
    const lines = document.index.map((entry) => element('p', entry.numbers.length > 0 ? `${entry.name} — ${entry.numbers.join(', ')}` : entry.name))
    parts.push(`<section class="index">${element('h2', labels.index)}${lines.join('')}</section>`)
  }
  parts.push('</article>')
  return parts.join('')
}

export function localeLabels(settings: Pick<ReportSettings, 'locale'>) {
  return { footnotes: inLocale(settings, 'Bronnen', 'Sources'), index: 'Index' }
}

export function reportDocumentHtml(document: ReportDocument, settings: ReportSettings, options: { photoUrl?: PhotoUrl } = {}): string {
  return (
    `<!doctype html><html lang="${escapeHtml(String(settings.locale))}"><head><meta charset="utf-8"><title>${escapeHtml(document.title)}</title>` +
    `<style>${reportCss(settings)}</style></head><body>${reportHtml(document, { photoUrl: options.photoUrl, labels: localeLabels(settings) })}</body></html>`
  )
}
