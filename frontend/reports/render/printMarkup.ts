// What the print root under the page body holds: the report style beside the article,
// so the printed pages carry the report alone under its @page rules.
import type { ReportDocument } from '../document/reportDocument'
import type { ReportSettings } from '../settings/reportSettings'
import { reportCss } from './reportCss'
import { reportHtml, type ReportHtmlOptions } from './reportHtml'

export function printMarkup(document: ReportDocument, settings: ReportSettings, options: ReportHtmlOptions = {}): string {
  return `<style>${reportCss(settings)}</style>${reportHtml(document, options)}`
}
