// Writes an analysed import into an open tree. Unlinked: the rows go straight
// through the tree handle in batches and the change log gets one bulk marker; a
// tree made for the import is filled in bulk. Linked: the rows are logged as one
// command cut into parts the hub can take.
import { baseName } from '@/shell/lib/pathText'
import { clearImportMarkStatement } from '@/tree/importMark'
import type { TreeDb } from '@/tree/TreeDb'
import { uuidV7 } from '@/tree/uuid'
import type { CommandBus } from '@/versions/CommandBus'
import { emptyImportRows, IMPORT_TABLES, type ImportModel, type ImportRow, type ImportRows, type ImportTable, type ImportWarning, type PackedTable } from '../import'
import type { ResolvedMedia } from '../analysis'
import { withIndexesDeferred } from './deferredIndexes'
import { assertImportAllowed } from './importAllowed'
import { importBatches, insertRowsStatements, packedInsertBatches, releasedBatches, storedColumn, type InsertBatch } from './importRows'
import { matchSources } from './matchSources'
import { splitRowsIntoParts } from './splitRowsIntoParts'
import { openDirectWriteStream, writeDirectly, type DirectWriteStream } from '@/tree/directWrites'
import { LONG_RUN_SLICE_MS, Pacer } from '@/shell/lib/pacer'

export const IMPORT_COMMAND_TYPE = 'gedcom.import'

/** The tables the bulk marker fills anew from the whole tree: the search index's entries and the person list's name, date and order keys. */
const DERIVED_TABLES = ['search_index_content', 'person_list_keys', 'person_date_keys', 'person_order_keys']

/**
 * From this many rows on, a new tree's secondary indexes are built once after the
 * rows. Below it, keeping them up to date row by row costs less than building them
 * (measured: 100,000 rows about 15% slower deferred, 1,000,000 rows 15–25% faster).
 */
export const DEFER_INDEXES_FROM_ROWS = 250_000

/** Batches of a direct import sent ahead of the one being written: enough to keep the back end busy. */
const BATCHES_UNDER_WAY = 4

export interface CommitOptions {
  mode: 'merge' | 'new'
  resolveMedia?: (path: string) => Promise<ResolvedMedia | null>
  onProgress?: (done: number, total: number) => void
  label?: string
  /**
   * The commit takes the rows out of the model and lets each go once it is written:
   * a large import holds ever fewer rows instead of all of them to its end. The model
   * is left without rows, so it can be committed once only.
   */
  takeRows?: boolean
}

export interface CommitResult {
  persons: number
  families: number
  warnings: ImportWarning[]
  referenceSet: boolean
  /** Whether the rows went into the change log as one command for a hub. */
  linked: boolean
  /** The import's command in the change log. */
  commandId: string
}

export function defaultImportLabel(model: ImportModel): string {
  return `GEDCOM-import: ${model.stats.persons} personen, ${model.stats.families} gezinnen`
}

/** The commit's own lists of the model's rows. A row the commit changes is replaced by a changed copy, so the model stays as it was without copying every row. */
function copyRows(rows: ImportRows): ImportRows {
  return Object.fromEntries(IMPORT_TABLES.map((table) => [table, [...rows[table]]])) as unknown as ImportRows
}

/** Packed tables the commit writes as they are, a chunk at a time. */
export type StillPacked = Partial<Record<ImportTable, PackedTable>>

/** The tables whose rows a direct import into a new tree changes before writing them. */
const CHANGED_IN_NEW_TREE: readonly ImportTable[] = ['media', 'religions', 'person_religions']

/**
 * The model's rows themselves, the model left without any. Of packed rows, the
 * tables the commit changes are unpacked (a merge or a linked tree changes or
 * cuts up all of them); the others stay packed until they are written.
 */
function takeRows(model: ImportModel, unpackAll: boolean): { rows: ImportRows; packed: StillPacked } {
  const rows = model.rows
  const packed: StillPacked = {}
  model.rows = emptyImportRows()
  if (model.packed) {
    for (const table of IMPORT_TABLES) {
      if (unpackAll || CHANGED_IN_NEW_TREE.includes(table)) rows[table] = model.packed[table].takeAll()
      else packed[table] = model.packed[table]
    }
    model.packed = undefined
  }
  return { rows, packed }
}

async function attachMedia(rows: ImportRows, model: ImportModel, warnings: ImportWarning[], resolve: CommitOptions['resolveMedia']): Promise<void> {
  if (!resolve) return
  const at = new Map(rows.media.map((row, index) => [row.id, index]))
  for (const reference of model.mediaRefs) {
    const index = at.get(reference.mediaId)
    if (index === undefined) continue
    const found = await resolve(reference.path)
    if (!found) {
      warnings.push({ code: 'media-missing', message: `Bestand niet gevonden: ${reference.path}`, line: reference.line, values: { path: reference.path } })
      continue
    }
    const row = rows.media[index]
    // Found, the file itself is in the tree; the row is known by the file's name, not the path it had elsewhere.
    const originalName = baseName(reference.path).trim() || null
    rows.media[index] = { ...row, file_name: found.fileName, original_name: originalName, mime: found.mime || row.mime, hash: found.hash, width: found.width, height: found.height }
  }
}

/** Imported religions the tree already has by name (in any case) point at the tree's. */
async function matchReligions(db: Pick<TreeDb, 'query'>, rows: ImportRows): Promise<void> {
  const tree = await db.query<{ id: string; name: string }>('SELECT id, name FROM religions')
  const byName = new Map(tree.map((religion) => [String(religion.name).toLowerCase(), religion.id]))
  const replaced = new Map<string, string>()
  rows.religions = rows.religions.filter((religion) => {
    const match = byName.get(String(religion.name).toLowerCase())
    if (match !== undefined) replaced.set(String(religion.id), match)
    return match === undefined
  })
  rows.person_religions = rows.person_religions.map((link) => {
    const match = replaced.get(String(link.religion_id))
    return match === undefined ? link : { ...link, religion_id: match }
  })
}

/** Imported places that the tree has under the same (matched) parent become the tree's. */
async function matchPlaces(db: Pick<TreeDb, 'query'>, rows: ImportRows): Promise<void> {
  const tree = await db.query<{ id: string; name: string; parent_id: string | null }>('SELECT id, name, parent_id FROM places')
  const placeKey = (parent: unknown, name: unknown) => `${parent ?? ''}\u0000${String(name).toLowerCase()}`
  const byKey = new Map(tree.map((place) => [placeKey(place.parent_id, place.name), place.id]))
  const matched = new Map<string, string>()
  const added: ImportRow[] = []
  for (const imported of rows.places) {
    const parent = imported.parent_id === null ? undefined : matched.get(String(imported.parent_id))
    const place = parent === undefined ? imported : { ...imported, parent_id: parent }
    const match = byKey.get(placeKey(place.parent_id, place.name))
    if (match !== undefined) matched.set(String(place.id), match)
    else added.push(place)
  }
  rows.places = added
  rows.facts = rows.facts.map((fact) => {
    const match = fact.place_id === null ? undefined : matched.get(String(fact.place_id))
    return match === undefined ? fact : { ...fact, place_id: match }
  })
}

function countRows(rows: ImportRows, packed: StillPacked): number {
  return IMPORT_TABLES.reduce((sum, table) => sum + rows[table].length + (packed[table]?.length ?? 0), 0)
}

/** A table's batches: its listed rows, then its packed ones a chunk at a time. */
function* tableBatches(table: ImportTable, rows: ImportRows, packed: StillPacked, release: boolean): Generator<InsertBatch> {
  for (const batch of release ? releasedBatches(rows[table]) : importBatches<ImportRow>(rows[table])) {
    yield { statements: insertRowsStatements(table, batch), count: batch.length }
  }
  const chunks = packed[table]?.takeRuns(storedColumn)
  if (chunks) yield* packedInsertBatches(table, chunks)
}

/**
 * The rows go through a write stream with a few batches under way at once, so that
 * the page builds and sends the next batches while the back end writes one. The
 * back end runs them in order and stops at the first that fails. A batch already
 * written is awaited without a turn of the page, so while the back end keeps up the
 * loop would build batch after batch in one task: the pacer gives the page its turns.
 */
export async function writeDirect(
  stream: DirectWriteStream,
  rows: ImportRows,
  packed: StillPacked,
  total: number,
  release: boolean,
  onProgress: CommitOptions['onProgress'],
  pacer = new Pacer(LONG_RUN_SLICE_MS),
): Promise<void> {
  const underWay: Promise<unknown>[] = []
  let done = 0
  try {
    for (const table of IMPORT_TABLES) {
      let since = performance.now()
      for (const { statements, count } of tableBatches(table, rows, packed, release)) {
        const written = stream.send(statements).then(() => {
          done += count
          onProgress?.(done, total)
        })
        // Making and sending the batch: the next one of the table costs about as much.
        const made = performance.now() - since
        // Awaited in order below; the refusals that follow a failure are not lost errors.
        written.catch(() => undefined)
        underWay.push(written)
        if (underWay.length >= BATCHES_UNDER_WAY) await underWay.shift()
        await pacer.turnBefore(made)
        since = performance.now()
      }
    }
    // In order, so that a failure is reported as the failing batch's own error.
    while (underWay.length > 0) await underWay.shift()
  } finally {
    // After a failure the batches still under way are refused; wait for them so nothing runs on behind the caller.
    await Promise.allSettled(underWay)
  }
}

/**
 * Runs `work` with a write stream open. Into a new tree the stream fills it in bulk:
 * the whole import, its bulk marker included, is written without waiting for the
 * disk, and closing the stream puts that right, so the import is done only once the
 * close succeeds. After a failure the work's own error is the one reported.
 */
async function withWriteStream<T>(db: TreeDb, bulkFill: boolean, work: (stream: DirectWriteStream) => Promise<T>): Promise<T> {
  const stream = await openDirectWriteStream(db, 'import', { bulkFill })
  let result: T
  try {
    result = await work(stream)
  } catch (failure) {
    await stream.close().catch(() => undefined)
    throw failure
  }
  await stream.close()
  return result
}

/** The last part completes the import: it clears the mark of an import under way. */
async function writeParts(db: TreeDb, bus: CommandBus, rows: ImportRows, commandId: string, label: string, total: number, onProgress: CommitOptions['onProgress']): Promise<void> {
  const parts = splitRowsIntoParts(rows)
  if (parts.length === 0) await writeDirectly(db, 'importMark', [clearImportMarkStatement()])
  let done = 0
  for (const [index, part] of parts.entries()) {
    const last = index === parts.length - 1
    await bus.recordRows(commandId, IMPORT_COMMAND_TYPE, `${label} (deel ${index + 1}/${parts.length})`, part, last ? [clearImportMarkStatement()] : [])
    done += part.length
    onProgress?.(done, total)
  }
}

async function setReference(db: TreeDb, personId: string | null): Promise<boolean> {
  if (!personId) return false
  const [{ n }] = await db.query<{ n: number }>("SELECT count(*) AS n FROM meta WHERE key = 'reference_person_id'")
  if (n > 0) return false
  await writeDirectly(db, 'settings', [{ sql: "INSERT INTO meta (key, value) VALUES ('reference_person_id', ?)", params: [personId] }])
  return true
}

export async function commitImport(db: TreeDb, bus: CommandBus, model: ImportModel, options: CommitOptions): Promise<CommitResult> {
  const { linked } = await assertImportAllowed(db)
  const warnings = [...model.warnings]
  // Packed rows can only be taken: there is no copy of them to leave behind.
  const taking = options.takeRows === true || model.packed !== undefined
  const { rows, packed } = taking ? takeRows(model, linked || options.mode === 'merge') : { rows: copyRows(model.rows), packed: {} }
  await attachMedia(rows, model, warnings, options.resolveMedia)
  await matchReligions(db, rows)
  if (options.mode === 'merge') {
    await matchPlaces(db, rows)
    await matchSources(db, rows)
  }
  const label = options.label ?? defaultImportLabel(model)
  const total = countRows(rows, packed)
  const result = (referenceSet: boolean, commandId: string): CommitResult => ({ persons: model.stats.persons, families: model.stats.families, warnings, referenceSet, linked, commandId })
  if (linked) {
    const commandId = uuidV7()
    await writeParts(db, bus, rows, commandId, label, total, options.onProgress)
    return result(await setReference(db, model.referencePersonId), commandId)
  }
  const isNew = options.mode === 'new'
  const deferIndexes = isNew && total >= DEFER_INDEXES_FROM_ROWS
  return withWriteStream(db, isNew, async (stream) => {
    const write = () => writeDirect(stream, rows, packed, total, taking, options.onProgress)
    await (deferIndexes ? withIndexesDeferred(db, IMPORT_TABLES, write) : write())
    const referenceSet = await setReference(db, model.referencePersonId)
    // The bulk change completes the import, so it clears the mark of an import under way.
    const mark = () => bus.recordBulk(IMPORT_COMMAND_TYPE, label, [clearImportMarkStatement()])
    return result(referenceSet, deferIndexes ? await withIndexesDeferred(db, DERIVED_TABLES, mark) : await mark())
  })
}
