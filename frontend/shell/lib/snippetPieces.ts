// A search snippet carries each matched word between U+0001 and U+0002; views show
// the matches marked and the rest as plain text.

export interface SnippetPiece {
  text: string
  marked: boolean
}

const matchStart = '\u0001'
const matchEnd = '\u0002'

/** The snippet as plain and marked pieces, in order, without empty pieces. */
export function snippetPieces(snippet: string): SnippetPiece[] {
  const [first, ...rest] = snippet.split(matchStart)
  const pieces: SnippetPiece[] = [{ text: first, marked: false }]
  for (const part of rest) {
    const end = part.indexOf(matchEnd)
    if (end < 0) pieces.push({ text: part, marked: true })
    else pieces.push({ text: part.slice(0, end), marked: true }, { text: part.slice(end + 1), marked: false })
  }
  return pieces.filter((piece) => piece.text !== '')
}
