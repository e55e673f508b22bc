import { setFlagsFromString } from 'node:v8'
import { runInNewContext } from 'node:vm'
import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { createTreeEvents } from '@/tree/events/treeEvents'
import { CommandBus } from '@/versions/CommandBus'
import { BulkUndoError } from '@/versions/errors'
import { changeRows, engineTreeAt, everyTable, linkToHub, treeState, useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { scratchFolder } from '@/tree/testing/backendTrees'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import { manyPersonsGedcom } from '../testing/manyPersonsGedcom'
import { analyseGedcomBytes } from '../analysis'
import { strToU8 } from 'fflate'
import { commitImport, IMPORT_COMMAND_TYPE } from './commitImport'
import { ImportNotAllowedError } from './importAllowed'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)
const busOf = () => new CommandBus(tree.db, createTreeEvents())

const gedcom = (...lines: string[]) => analyseGedcomBytes(strToU8(['0 HEAD', '1 GEDC', '2 VERS 5.5.1', ...lines, '0 TRLR', ''].join('\n'))).model

function family(persons: number): string[] {
  const lines: string[] = []
  for (let i = 1; i <= persons; i++) lines.push(`0 @I${i}@ INDI`, `1 NAME Jan /Jansen${i}/`, '1 BIRT', '2 DATE 1900', '2 PLAC Amsterdam, Noord-Holland, Nederland')
  lines.push('0 @F1@ FAM', '1 HUSB @I1@', '1 WIFE @I2@', '1 CHIL @I3@')
  return lines
}

describe('an import into a tree that is not linked', () => {
  it('writes every row, logs one bulk change that undo will not step over, indexes the names, and ends with every index of the schema', async () => {
    const model = gedcom(...family(3))
    const progress: number[] = []
    const bus = busOf()
    const indexes = () => tree.db.query("SELECT name, sql FROM sqlite_master WHERE type = 'index' ORDER BY name")
    const indexesBefore = await indexes()
    const result = await commitImport(tree.db, bus, model, { mode: 'new', onProgress: (done) => progress.push(done) })
    expect(result).toMatchObject({ persons: 3, families: 1, linked: false })
    const state = await treeState(tree.db)
    expect(state.persons).toHaveLength(3)
    expect(state.relationships).toHaveLength(1)
    expect(state.parent_child).toHaveLength(2)
    expect(progress[progress.length - 1]).toBe(Object.values(model.rows).reduce((sum, rows) => sum + rows.length, 0))
    const changes = await changeRows(tree.db)
    expect(changes).toHaveLength(1)
    expect(changes[0]).toMatchObject({ op: 'bulk', command_type: IMPORT_COMMAND_TYPE, command_label: 'GEDCOM-import: 3 personen, 1 gezinnen' })
    await expect(bus.undo()).rejects.toBeInstanceOf(BulkUndoError)
    const hits = await tree.db.query("SELECT entity_id FROM search_index WHERE search_index MATCH 'jansen2'")
    expect(hits).toHaveLength(1)
    expect(await indexes()).toEqual(indexesBefore)
  })

  it('writes a file whose words are names every object answers to', async () => {
    const words = ['__proto__', 'constructor', 'toString']
    const model = gedcom(
      ...words.flatMap((word, at) => [`0 @I${at}@ INDI`, `1 NAME Jan /${word}/`, `2 TYPE ${word}`, '1 CHR', `2 ASSO @I${at}@`, `3 RELA ${word}`, `1 OBJE @M${at}@`]),
      ...words.flatMap((word, at) => [`0 @M${at}@ OBJE`, `1 FILE ${word}.jpg`, `2 FORM ${word}`]),
    )
    await commitImport(tree.db, busOf(), model, { mode: 'new' })
    expect(await tree.db.query('SELECT surname, type FROM names ORDER BY surname')).toEqual(
      [...words].sort().map((word) => ({ surname: word, type: 'birth' })),
    )
    expect(await tree.db.query('SELECT DISTINCT role FROM fact_participants')).toEqual([{ role: 'witness' }])
    expect(await tree.db.query('SELECT count(*) AS n FROM media WHERE mime IS NULL')).toEqual([{ n: 3 }])
  })

  it('stops at the first batch that fails: batches sent on ahead of it write nothing, and the database’s error is reported', async () => {
    const model = gedcom(...family(3))
    const rows = { ...model.rows, relationships: model.rows.relationships.map((row) => ({ ...row, person1_id: 'no-such-person' })) }
    await expect(commitImport(tree.db, busOf(), { ...model, rows }, { mode: 'new' })).rejects.toThrow(/FOREIGN KEY/)
    const state = await treeState(tree.db)
    expect(state.persons).toHaveLength(3)
    expect(state.relationships).toHaveLength(0)
    expect(state.parent_child).toHaveLength(0)
    expect(state.facts).toHaveLength(0)
  })

  it('takes the tree’s religions by name in any case, and its places only when merging', async () => {
    const bus = busOf()
    await tree.db.executeBatch([
      { sql: "INSERT INTO religions (id, name, is_builtin) VALUES ('r1', 'Rooms-katholiek', 1)" },
      { sql: "INSERT INTO places (id, name, parent_id) VALUES ('nl', 'Nederland', NULL)" },
    ])
    const model = gedcom('0 @I9@ INDI', '1 RELI rooms-KATHOLIEK', ...family(1))
    await commitImport(tree.db, bus, model, { mode: 'merge' })
    expect(await tree.db.query('SELECT id FROM religions')).toEqual([{ id: 'r1' }])
    expect(await tree.db.query('SELECT religion_id FROM person_religions')).toEqual([{ religion_id: 'r1' }])
    const places = await tree.db.query<{ name: string; parent: string | null }>(
      'SELECT p.name, q.name AS parent FROM places p LEFT JOIN places q ON q.id = p.parent_id ORDER BY p.name',
    )
    expect(places).toEqual([
      { name: 'Amsterdam', parent: 'Noord-Holland' },
      { name: 'Nederland', parent: null },
      { name: 'Noord-Holland', parent: 'Nederland' },
    ])
    // Matched again, all the way down; the model itself keeps its own places.
    const again = gedcom(...family(1))
    const asAnalysed = structuredClone(again.rows)
    await commitImport(tree.db, bus, again, { mode: 'merge' })
    expect(await tree.db.query('SELECT count(*) AS n FROM places')).toEqual([{ n: 3 }])
    expect(again.rows).toEqual(asAnalysed)
    await commitImport(tree.db, bus, gedcom(...family(1)), { mode: 'new' })
    expect(await tree.db.query('SELECT count(*) AS n FROM places')).toEqual([{ n: 6 }])
  })

  it('keeps the path of a media file it cannot find, and names a found one by its file name', async () => {
    const model = gedcom('0 @O1@ OBJE', '1 FILE C:\\fotos\\weg.jpg', '0 @O2@ OBJE', '1 FILE C:\\fotos\\oma.jpg')
    const found = { fileName: '0190-oma.jpg', mime: 'image/jpeg', hash: 'h', width: 1, height: 2 }
    await commitImport(tree.db, busOf(), model, { mode: 'new', resolveMedia: async (path) => (path.endsWith('oma.jpg') ? found : null) })
    expect(await tree.db.query('SELECT file_name, original_name FROM media ORDER BY original_name')).toEqual([
      { file_name: '', original_name: 'C:\\fotos\\weg.jpg' },
      { file_name: '0190-oma.jpg', original_name: 'oma.jpg' },
    ])
  })

  it('sets the file’s reference person only when the tree has none, and warns about media it cannot find', async () => {
    const bus = busOf()
    const model = gedcom('0 @I1@ INDI', '1 NAME A /B/', '0 @O1@ OBJE', '1 FILE fotos/weg.jpg', '2 FORM jpg')
    model.referencePersonId = model.rows.persons[0].id as string
    const first = await commitImport(tree.db, bus, model, { mode: 'new', resolveMedia: async () => null })
    expect(first.referenceSet).toBe(true)
    expect(first.warnings).toContainEqual({ code: 'media-missing', message: 'Bestand niet gevonden: fotos/weg.jpg', line: 6, values: { path: 'fotos/weg.jpg' } })
    expect(await tree.db.query('SELECT file_name FROM media')).toEqual([{ file_name: '' }])
    expect(model.warnings.some((warning) => warning.code === 'media-missing')).toBe(false)
    const again = gedcom('0 @I1@ INDI', '1 NAME C /D/')
    again.referencePersonId = again.rows.persons[0].id as string
    expect((await commitImport(tree.db, bus, again, { mode: 'merge' })).referenceSet).toBe(false)
  })
})

describe('filling a new tree in bulk', () => {
  /** Every table but the log, without the main line's creation time. */
  async function importedState(db: TreeDb) {
    const state = await everyTable(db)
    delete state.branches
    return state
  }
  const journalMode = async (db: TreeDb) => (await db.query<{ journal_mode: string }>('PRAGMA journal_mode'))[0].journal_mode

  /** Commits the model, noting the journal mode the tree was in while its rows were written. */
  it('takes the rows out of the model when asked, and lets each go once written', async () => {
    setFlagsFromString('--expose-gc')
    const collectGarbage = runInNewContext('gc') as () => void
    const model = analyseGedcomBytes(strToU8(manyPersonsGedcom(3000))).model
    const total = Object.values(model.rows).reduce((sum, rows) => sum + rows.length, 0)
    const firstPerson = new WeakRef(model.rows.persons[0])
    const firstFact = new WeakRef(model.rows.facts[0])
    const held: { person: boolean; fact: boolean }[] = []
    await commitImport(tree.db, busOf(), model, {
      mode: 'new',
      takeRows: true,
      onProgress: (done) => {
        if (done < total) return
        collectGarbage()
        held.push({ person: firstPerson.deref() !== undefined, fact: firstFact.deref() !== undefined })
      },
    })
    expect(held).toEqual([{ person: false, fact: false }])
    expect(Object.values(model.rows).every((rows) => rows.length === 0)).toBe(true)
    const [{ persons, facts }] = await tree.db.query<{ persons: number; facts: number }>(
      'SELECT (SELECT count(*) FROM persons) AS persons, (SELECT count(*) FROM facts) AS facts',
    )
    expect({ persons, facts }).toEqual({ persons: 3000, facts: 3 * 3000 + 1500 })
  })

  it.each(['new', 'merge'] as const)('writes the rows of a packed model as the model’s own rows (%s)', async (mode) => {
    const text = strToU8(manyPersonsGedcom(3000) + ['0 @I9@ INDI', '1 RELI Rooms-katholiek', '0 @O1@ OBJE', '1 FILE fotos/oma.jpg', ''].join('\n'))
    const analysed = (packRows: boolean) => {
      let id = 0
      return analyseGedcomBytes(text, { newId: () => `0190a0b2-0000-7000-8000-${String(id++).padStart(12, '0')}`, now: '2024-01-01T00:00:00.000Z', packRows }).model
    }
    const model = analysed(false)
    const packed = analysed(true)
    const prepare = (db: TreeDb) => db.executeBatch([{ sql: "INSERT INTO places (id, name, parent_id) VALUES ('nl', 'Nederland', NULL)" }])
    const usualPath = `${scratchFolder(home)}/Gewoon.verdalin`
    const usual = await engineTreeAt(usualPath)
    try {
      await prepare(tree.db)
      await prepare(usual)
      await commitImport(usual, new CommandBus(usual, createTreeEvents()), model, { mode })
      const progress: number[] = []
      await commitImport(tree.db, busOf(), packed, { mode, onProgress: (done, total) => progress.push(total - done) })
      expect(progress.at(-1)).toBe(0)
      expect(packed.packed).toBeUndefined()
      expect(await importedState(tree.db)).toEqual(await importedState(usual))
    } finally {
      await treeHost.close(usual)
    }
  }, 120_000)

  async function commitNoting(db: TreeDb, model: ReturnType<typeof gedcom>, mode: 'new' | 'merge'): Promise<Set<string>> {
    const modes: Promise<string>[] = []
    await commitImport(db, new CommandBus(db, createTreeEvents()), model, { mode, onProgress: () => modes.push(journalMode(db)) })
    return new Set(await Promise.all(modes))
  }

  it('writes the same rows as the usual way, and leaves the tree in its write-ahead log, reopening so', async () => {
    const model = analyseGedcomBytes(strToU8(manyPersonsGedcom(3000))).model
    expect(await commitNoting(tree.db, model, 'new')).toEqual(new Set(['truncate']))
    expect(await journalMode(tree.db)).toBe('wal')

    // A second handle on the file keeps the other tree from leaving its log: it is written the usual way.
    const usualPath = `${scratchFolder(home)}/Gewoon.verdalin`
    const usual = await engineTreeAt(usualPath)
    const other = await treeHost.open(usualPath)
    try {
      expect(await commitNoting(usual, model, 'new')).toEqual(new Set(['wal']))
      expect(await importedState(tree.db)).toEqual(await importedState(usual))
    } finally {
      await treeHost.close(other)
      await treeHost.close(usual)
    }
    const reopened = await treeHost.open(usualPath)
    try {
      expect(await journalMode(reopened)).toBe('wal')
    } finally {
      await treeHost.close(reopened)
    }
  }, 120_000)

  it('keeps an existing tree in its write-ahead log throughout', async () => {
    expect(await commitNoting(tree.db, gedcom(...family(3)), 'merge')).toEqual(new Set(['wal']))
  })

  it('puts the write-ahead log back when a batch fails', async () => {
    const model = gedcom(...family(3))
    const rows = { ...model.rows, relationships: model.rows.relationships.map((row) => ({ ...row, person1_id: 'no-such-person' })) }
    await expect(commitImport(tree.db, busOf(), { ...model, rows }, { mode: 'new' })).rejects.toThrow(/FOREIGN KEY/)
    expect(await journalMode(tree.db)).toBe('wal')
    expect(await commitNoting(tree.db, gedcom('0 @I9@ INDI', '1 NAME Piet /Smit/'), 'new')).toEqual(new Set(['truncate']))
    expect(await journalMode(tree.db)).toBe('wal')
  })
})

describe('an import into a linked tree', () => {
  it('refuses a side branch and anyone but the owner', async () => {
    await linkToHub(tree.db)
    const model = gedcom(...family(1))
    await tree.db.executeBatch([{ sql: "INSERT INTO meta (key, value) VALUES ('hub_role', 'editor')" }])
    await expect(commitImport(tree.db, busOf(), model, { mode: 'merge' })).rejects.toMatchObject({ code: 'not_owner' })
    await tree.db.executeBatch([{ sql: "INSERT INTO meta (key, value) VALUES ('active_branch', 'b1')" }])
    await expect(commitImport(tree.db, busOf(), model, { mode: 'merge' })).rejects.toBeInstanceOf(ImportNotAllowedError)
    expect((await treeState(tree.db)).persons).toEqual([])
  })

  it('logs the rows as one command in parts, waiting to be sent, that undo takes back as a whole', async () => {
    await linkToHub(tree.db)
    await tree.db.executeBatch([{ sql: "INSERT INTO meta (key, value) VALUES ('hub_role', 'owner')" }])
    const bus = busOf()
    const result = await commitImport(tree.db, bus, gedcom(...family(2)), { mode: 'merge' })
    expect(result.linked).toBe(true)
    const changes = await changeRows(tree.db)
    expect(new Set(changes.map((row) => row.command_id))).toEqual(new Set([result.commandId]))
    expect(changes[0]).toMatchObject({ op: 'insert', command_label: 'GEDCOM-import: 2 personen, 1 gezinnen (deel 1/1)', sync_state: 'pending' })
    expect((await bus.peekUndo())?.commandId).toBe(result.commandId)
    await bus.undo()
    expect((await treeState(tree.db)).persons).toEqual([])
  })
})
