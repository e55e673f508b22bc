import { createHash } from 'node:crypto'
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs'
import { join, relative } from 'node:path'
import { gzipSync, strToU8, zipSync } from 'fflate'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { createTreeEvents } from '@/tree/events/treeEvents'
import { migrateSchema } from '@/tree/schema/migrate'
import { scratchFolder } from '@/tree/testing/backendTrees'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import { CommandBus } from '@/versions/CommandBus'
import { commitImport } from '../commit'
import { decodeGedcomBytes } from '../gedcom'
import { CORPORA, corpusFiles, countRecords } from '../testing/corpora'
import { manyPersonsGramps } from '../testing/manyPersonsGramps'
import { ImportFile } from './importFile'

const { home } = useBackend()
const opened: TreeDb[] = []
beforeEach(() => setActivePinia(createPinia()))
afterEach(async () => {
  await Promise.all(opened.splice(0).map((db) => treeHost.close(db)))
})

async function newTree(): Promise<{ db: TreeDb; path: string }> {
  const path = join(scratchFolder(home), 'Import.verdalin')
  const db = await treeHost.create(path)
  await migrateSchema(db)
  opened.push(db)
  return { db, path }
}

/** Opens the file as the wizard does and commits it into a new tree. */
async function importInto(file: string) {
  const tree = await newTree()
  const chosen = new ImportFile()
  try {
    const { model, preview } = await chosen.open(file)
    const result = await commitImport(tree.db, new CommandBus(tree.db, createTreeEvents()), model, {
      mode: 'new',
      resolveMedia: (path) => chosen.resolveMedia(tree.path, path),
    })
    return { ...tree, preview, result }
  } finally {
    chosen.release()
  }
}

const count = (db: TreeDb, table: string) => db.query<{ n: number }>(`SELECT count(*) AS n FROM ${table}`).then(([row]) => row.n)

describe.skipIf(!CORPORA)('every file of the shared corpora', () => {
  it.each(corpusFiles().map((file) => [file.name, file] as const))('%s imports its INDI and FAM records', async (name, { bytes }) => {
    const text = decodeGedcomBytes(bytes).text
    const { db, path, preview } = await importInto(join(CORPORA, name))
    expect(preview.counts.persons).toBe(countRecords(text, 'INDI'))
    expect(await count(db, 'persons')).toBe(countRecords(text, 'INDI'))
    expect(await count(db, 'relationships')).toBe(preview.counts.families)
    expect(preview.counts.families).toBe(countRecords(text, 'FAM'))
    if (name.endsWith('.gdz')) {
      // Every media record gets its first file the archive holds, copied and hashed.
      const media = await db.query<{ file_name: string; hash: string | null }>("SELECT file_name, hash FROM media WHERE file_name <> ''")
      if (preview.mediaFiles > 0) expect(media.length).toBeGreaterThan(0)
      for (const row of media) {
        const copy = join(path, 'media', row.file_name)
        expect(existsSync(copy)).toBe(true)
        expect(row.hash).toBe(createHash('sha256').update(readFileSync(copy)).digest('hex'))
      }
    }
  })
})

describe('a Gramps file', () => {
  it('imports as Gramps saves it, gzip-compressed, and as plain XML', async () => {
    const folder = scratchFolder(home)
    const xml = strToU8(manyPersonsGramps(40))
    for (const [name, bytes] of [['gezipt.gramps', gzipSync(xml)], ['plat.gramps', xml]] as const) {
      writeFileSync(join(folder, name), bytes)
      const { db, preview } = await importInto(join(folder, name))
      expect(preview.counts.persons).toBe(40)
      expect(await count(db, 'persons')).toBe(40)
    }
  })
})

describe('media paths that point outside', () => {
  const outsideName = 'geheim.jpg'
  const gedcomNaming = (paths: string[]) =>
    ['0 HEAD', '1 GEDC', '2 VERS 7.0', ...paths.flatMap((path, i) => [`0 @O${i}@ OBJE`, `1 FILE ${path}`, '2 FORM image/jpeg']), '0 TRLR', ''].join('\n')

  function outsideFile(): string {
    const folder = join(scratchFolder(home), 'elders')
    mkdirSync(folder, { recursive: true })
    const file = join(folder, outsideName)
    writeFileSync(file, 'outside')
    return file
  }

  it('copies nothing a GEDZIP names by "../" or an absolute path', async () => {
    const outside = outsideFile()
    const folder = scratchFolder(home)
    const archive = join(folder, 'pakket.gdz')
    const escape = relative(folder, outside)
    writeFileSync(archive, zipSync({ 'gedcom.ged': strToU8(gedcomNaming([escape, `../../${outsideName}`, outside, 'binnen.jpg'])), 'binnen.jpg': strToU8('in') }))
    const { db } = await importInto(archive)
    const copied = await db.query<{ file_name: string }>("SELECT file_name FROM media WHERE file_name <> ''")
    expect(copied).toHaveLength(1)
  })

  it('copies nothing a GEDCOM file names outside its own folder, unless a file of that name lies beside it', async () => {
    const outside = outsideFile()
    const folder = scratchFolder(home)
    const file = join(folder, 'stamboom.ged')
    writeFileSync(file, gedcomNaming([outside, relative(folder, outside)]))
    const { db, result } = await importInto(file)
    expect(await db.query("SELECT file_name FROM media WHERE file_name <> ''")).toEqual([])
    expect(result.warnings.filter((w) => w.code === 'media-missing')).toHaveLength(2)
    writeFileSync(join(folder, outsideName), 'beside')
    const again = await importInto(file)
    expect(await again.db.query("SELECT file_name FROM media WHERE file_name <> ''")).toHaveLength(2)
  })
})
