// The report style sheet: an A4 page with page numbers, and the look of every block.
import { defaultReportSettings, type ReportSettings } from '../settings/reportSettings'

// The settings come from the tree file, which another program may have written: only a
// plain font list and a finite size go into the style element, which HTML does not escape.
const plainFontList = /^[\p{L}\p{N} ,'"-]+$/u

function fontFamilyOf(value: unknown): string {
  return typeof value === 'string' && plainFontList.test(value) ? value : defaultReportSettings.fontFamily
}

function fontSizeOf(value: unknown): number {
  return typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : defaultReportSettings.fontSize
}

export function reportCss(settings: Pick<ReportSettings, 'fontFamily' | 'fontSize'>): string {
  return [
    '@page { size: A4; margin: 18mm 16mm 20mm; @bottom-center { content: counter(page) " / " counter(pages); font: 9pt sans-serif; color: #666; } }',
    `.report { font-family: ${fontFamilyOf(settings.fontFamily)}; font-size: ${fontSizeOf(settings.fontSize)}pt; line-height: 1.4; color: #1c1b19; max-width: 180mm; margin: 0 auto; }`,
    '.report h1 { font-size: 1.7em; margin: 0 0 .1em; }',
    '.report .subtitle { color: #555; margin: 0 0 1.2em; }',
    '.report h2 { font-size: 1.2em; margin: 1.4em 0 .4em; border-bottom: 1px solid #ccc; break-after: avoid; }',
    '.report h3 { font-size: 1.05em; margin: 1em 0 .3em; break-after: avoid; }',
    '.report .entry { display: grid; grid-template-columns: 3.2em 1fr; gap: 0 .6em; margin: .55em 0; break-inside: avoid; }',
    '.report .entry .nr { text-align: right; font-weight: 600; color: #555; }',
    '.report .entry .name { font-weight: 600; }',
    '.report .entry .remark { color: #555; font-style: italic; margin-left: .5em; font-weight: 400; }',
    '.report .entry .line { margin: 0; white-space: pre-wrap; }',
    '.report .entry .note { margin: .2em 0 0; font-style: italic; color: #444; }',
    '.report .entry img { float: right; max-width: 22mm; max-height: 28mm; margin-left: .8em; }',
    '.report table { border-collapse: collapse; width: 100%; margin: .4em 0; }',
    '.report th, .report td { text-align: left; padding: .15em .5em .15em 0; border-bottom: 1px solid #e2e0da; vertical-align: top; }',
    '.report .cloud { line-height: 1.2; margin: .6em 0; }',
    '.report .cloud span { margin-right: .5em; white-space: nowrap; }',
    '.report .warnings { margin: 1em 0; padding: .5em .8em; background: #f6f1e4; border-left: 3px solid #c9a227; }',
    '.report .footnotes { margin-top: 2em; font-size: .85em; }',
    '.report .footnotes ol { padding-left: 1.4em; }',
    '.report .index { margin-top: 2em; column-count: 2; column-gap: 2em; font-size: .9em; }',
    '.report .index h2 { column-span: all; }',
    '.report .index p { margin: 0; break-inside: avoid; }',
  ].join('\n')
}
