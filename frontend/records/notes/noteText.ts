// Notes written by other programs may carry HTML. They are read here as text: tags
// dropped, entities decoded, paragraphs and line breaks kept as line breaks. The markup
// is parsed into an inert document and never put on screen as HTML.

const markup = /<\/?[a-z][a-z0-9]*(\s[^<>]*)?\/?>|&(#\d+|#x[0-9a-f]+|[a-z][a-z0-9]*);/i
const blockElements = 'p, div, li, tr, h1, h2, h3, h4, h5, h6, blockquote, pre'

/** The note as the user reads it; a note without markup is returned unchanged. */
export function noteText(text: string): string {
  if (!markup.test(text)) return text
  const document = new DOMParser().parseFromString(text, 'text/html')
  for (const hidden of document.querySelectorAll('script, style, template')) hidden.remove()
  for (const lineBreak of document.querySelectorAll('br')) lineBreak.replaceWith('\n')
  for (const block of document.querySelectorAll(blockElements)) block.append('\n')
  return (document.body.textContent ?? '')
    .replace(/[ \t]+\n/g, '\n')
    .replace(/\n{3,}/g, '\n\n')
    .trim()
}
