// Short forms of a document for the tests: its entries, and its blocks as one line each.
import type { EntryBlock, ReportDocument } from '../document/reportDocument'

export const entries = (document: ReportDocument) => document.blocks.filter((block): block is EntryBlock => block.kind === 'entry')

/** "# heading", "number name" (the name alone without a number), the paragraph's text or the block's kind. */
export const outline = (document: ReportDocument) =>
  document.blocks.map((block) => {
    if (block.kind === 'entry') return block.number ? `${block.number} ${block.name}` : block.name
    if (block.kind === 'heading') return `# ${block.text}`
    return block.kind === 'paragraph' ? block.text : block.kind
  })
