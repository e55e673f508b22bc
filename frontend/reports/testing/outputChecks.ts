// Checks of rendered reports: libxml2's HTML parser on a standalone file, and CSV read back.
import { spawnSync } from 'node:child_process'

// libxml2's HTML parser knows HTML 4 only and names the newer elements; those are not faults.
const html5Elements = /Tag (article|section|nav|header|main|footer) invalid/

/** The parser errors of `xmllint --html`, apart from its not knowing HTML 5 elements. */
export function htmlParserErrors(html: string): string[] {
  const run = spawnSync('xmllint', ['--html', '--noout', '-'], { input: html, encoding: 'utf8' })
  if (run.error) throw run.error
  return run.stderr
    .split('\n')
    .filter((line) => line.includes('parser error') && !html5Elements.test(line))
}

/** The rows of a CSV text with ";" and CR LF, with the formula guard taken off again. */
export function readCsv(text: string): string[][] {
  const rows: string[][] = []
  let row: string[] = []
  let cell = ''
  let quoted = false
  for (let at = 0; at < text.length; at++) {
    const char = text[at]
    if (quoted) {
      if (char === '"' && text[at + 1] === '"') {
        cell += '"'
        at++
      } else if (char === '"') quoted = false
      else cell += char
    } else if (char === '"') quoted = true
    else if (char === ';') {
      row.push(cell)
      cell = ''
    } else if (char === '\r' && text[at + 1] === '\n') {
      row.push(cell)
      rows.push(row)
      row = []
      cell = ''
      at++
    } else cell += char
  }
  return rows.map((cells) => cells.map((value) => (/^'[=+\-@\t\r]/.test(value) ? value.slice(1) : value)))
}
