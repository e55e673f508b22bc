// Files written by another genealogy program: the examples of the Debian package
// gramps (installed by scripts/setup.sh).

import { existsSync, readFileSync } from 'node:fs'

const EXAMPLES = '/usr/share/doc/gramps/example'

export const GRAMPS_EXAMPLES = {
  gedcom: `${EXAMPLES}/gedcom/sample.ged`,
  example: `${EXAMPLES}/gramps/example.gramps`,
  data: `${EXAMPLES}/gramps/data.gramps`,
}

export const grampsExamplesPresent = Object.values(GRAMPS_EXAMPLES).every((path) => existsSync(path))

export const GRAMPS_MISSING = 'the examples of the Debian package gramps are missing: apt-get install gramps (make test installs it)'

export function grampsExample(path: string): Uint8Array {
  return new Uint8Array(readFileSync(path))
}

/** The text of one of the package's Gramps files, which it holds as plain XML. */
export function grampsExampleText(path: string): string {
  return readFileSync(path, 'utf8')
}
