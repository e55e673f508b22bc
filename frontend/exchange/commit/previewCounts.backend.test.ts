import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { analyseGedcomBytes, PREVIEW_COUNTERS } from '../analysis'
import type { ImportStats } from '../import'
import { corpusFiles } from '../testing/corpora'
import { commitImport } from './commitImport'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const TABLE_OF: Record<(typeof PREVIEW_COUNTERS)[number], string> = {
  persons: 'persons',
  families: 'relationships',
  sources: 'sources',
  notes: 'notes',
  media: 'media',
  places: 'places',
}

const files = corpusFiles()

async function rowsOf(table: string): Promise<number> {
  const [{ n }] = await tree.db.query<{ n: number }>(`SELECT count(*) AS n FROM ${table}`)
  return n
}

describe.skipIf(files.length === 0)('the preview of each shared GEDCOM test file', () => {
  it.each(files.map((file) => [file.name, file.bytes] as const))('%s counts the rows the commit writes into a new tree', async (_name, bytes) => {
    const { model, preview } = analyseGedcomBytes(bytes)
    const before = Object.fromEntries(await Promise.all(PREVIEW_COUNTERS.map(async (key) => [key, await rowsOf(TABLE_OF[key])] as const)))
    await commitImport(tree.db, tree.bus, model, { mode: 'new' })
    const written: Partial<ImportStats> = {}
    for (const key of PREVIEW_COUNTERS) written[key] = (await rowsOf(TABLE_OF[key])) - before[key]
    const shown: Partial<ImportStats> = Object.fromEntries(PREVIEW_COUNTERS.map((key) => [key, preview.counts[key]]))
    expect(shown).toEqual(written)
  })
})
