// A text cut from a file's text that does not keep the file's text alive. V8 cuts
// a piece of 13 or more characters as a view on the whole text, so one such value
// kept in a row holds the whole file (hundreds of megabytes) for as long as the row.

/** Shorter pieces are copied by the engine itself. */
const SHORTEST_VIEW = 13

/** `text` as a text of its own; joining it to another and cutting that again makes the engine copy it. */
export function detachedText(text: string): string {
  return text.length < SHORTEST_VIEW ? text : (' ' + text).slice(1)
}
