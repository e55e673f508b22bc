// The plain text of a document, for the clipboard: LF line ends, never two empty
// lines in a row, no wrapping. The index is not part of it.
import type { ReportBlock, ReportDocument } from '../document/reportDocument'

function blockLines(block: ReportBlock): string[] {
  switch (block.kind) {
    case 'heading':
      return ['', block.text, '-'.repeat(Math.min(block.text.length, 40))]
    case 'paragraph':
      return [block.text]
    case 'cloud':
      return [block.items.map((item) => `${item.text} (${item.weight})`).join(', ')]
    case 'table':
      return [...(block.head.length > 0 ? [block.head.join('\t')] : []), ...block.rows.map((row) => row.join('\t'))]
    case 'entry': {
      const number = block.number ? `${block.number}. ` : ''
      const remark = block.remark ? ` (${block.remark})` : ''
      return [`${number}${block.name}${remark}`, ...[...block.lines, ...block.notes].map((line) => `   ${line}`)]
    }
    default:
      return []
  }
}

export function reportText(document: ReportDocument): string {
  const lines = [document.title, document.subtitle, '']
  for (const warning of document.warnings) lines.push(`! ${warning}`)
  for (const block of document.blocks) lines.push(...blockLines(block))
  if (document.footnotes.length > 0) lines.push('', ...document.footnotes.map((footnote, index) => `[${index + 1}] ${footnote}`))
  return lines.join('\n').replace(/\n{3,}/g, '\n\n')
}
