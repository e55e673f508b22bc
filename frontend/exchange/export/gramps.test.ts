// Another genealogy program reads our 5.5.1 files: Gramps imports them on its command
// line and counts the same persons and families. Gramps comes with the machine set-up.
import { execFileSync } from 'node:child_process'
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { gunzipSync } from 'node:zlib'
import { afterAll, describe, expect, it } from 'vitest'
import { decodeGedcomBytes, parseGedcomLines } from '../gedcom'
import { mapGedcomToRows } from '../import'
import { corpusFile, CORPORA } from '../testing/corpora'
import { encodeGedcomText, writeGedcom } from './exportGedcom'
import { tablesOfModel } from './testing/modelTables'
import { richTree } from './testing/richTree'

const work = mkdtempSync(join(tmpdir(), 'verdalin-gramps-'))
afterAll(() => rmSync(work, { recursive: true, force: true }))

function writeExport(name: string, text: string): string {
  const path = join(work, name)
  writeFileSync(path, encodeGedcomText(text, '5.5.1'))
  return path
}

/** Imports the files into a new Gramps family tree and counts what its own export holds. */
function grampsCounts(files: string[]): { persons: number; families: number } {
  const out = join(work, 'uit.gramps')
  execFileSync('gramps', ['-y', '-C', 'verdalin-test', ...files.flatMap((file) => ['-i', file]), '-e', out], {
    // Gramps keeps its trees under HOME; a folder of the test's own leaves the user's alone.
    env: { ...process.env, HOME: work, LANG: 'C.UTF-8' },
    stdio: 'pipe',
    timeout: 240_000,
  })
  const xml = gunzipSync(readFileSync(out)).toString('utf8')
  return { persons: xml.match(/<person /g)?.length ?? 0, families: xml.match(/<family /g)?.length ?? 0 }
}

describe.skipIf(CORPORA === '')('Gramps reading our GEDCOM 5.5.1', () => {
  it('counts the persons and families we wrote', { timeout: 300_000 }, () => {
    const willis = mapGedcomToRows(parseGedcomLines(decodeGedcomBytes(corpusFile('gedcom55/willis.ged')).text))
    const first = writeGedcom(tablesOfModel(willis), { version: '5.5.1', fileName: 'willis.ged' })
    const rich = writeGedcom(richTree(), { version: '5.5.1', fileName: 'rijk.ged' })
    const counts = grampsCounts([writeExport('willis.ged', first.text), writeExport('rijk.ged', rich.text)])
    expect(counts).toEqual({ persons: first.persons + rich.persons, families: first.families + rich.families })
  })
})
