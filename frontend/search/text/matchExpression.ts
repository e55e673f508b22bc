// The FTS5 match expression of a search, built only from words the page split itself:
// every term is a quoted string, so no typed text is ever read as query syntax.

export interface SearchTerm {
  text: string
  /** Also matches the words that begin with the text. */
  prefix: boolean
}

const quoted = (text: string) => `"${text.replaceAll('"', '""')}"`

/** One word's alternatives: any of its terms, in the content column only; repeated terms once. */
export function wordClause(terms: readonly SearchTerm[]): string {
  const written = [...new Set(terms.map((term) => quoted(term.text) + (term.prefix ? '*' : '')))]
  return `content : (${written.join(' OR ')})`
}

/** Every word must match, each through any of its terms. */
export function matchExpression(words: readonly (readonly SearchTerm[])[]): string {
  return words.map(wordClause).join(' AND ')
}
