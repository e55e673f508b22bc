// The two representations of a copied report: plain text, and the article without photos.
import type { ReportDocument } from '../document/reportDocument'
import { reportHtml } from './reportHtml'
import { reportText } from './reportText'

export function clipboardForms(document: ReportDocument, labels: { footnotes: string; index: string }): { 'text/plain': string; 'text/html': string } {
  return { 'text/plain': reportText(document), 'text/html': reportHtml(document, { labels }) }
}
