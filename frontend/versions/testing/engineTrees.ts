// Trees and readings for tests of the change engine against the real back end.
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach } from 'vitest'
import { createTreeEvents } from '@/tree/events/treeEvents'
import { migrateSchema } from '@/tree/schema/migrate'
import { schemaMigrations } from '@/tree/schema/migrations'
import type { Row } from '@/tree/sql'
import { scratchFolder } from '@/tree/testing/backendTrees'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import { CommandBus } from '@/versions/CommandBus'

/** A new tree at the given schema version (the newest by default) with a device id and a name. */
export function engineTree(home: string, version?: number): Promise<TreeDb> {
  return engineTreeAt(`${scratchFolder(home)}/Motor.verdalin`, version)
}

/** The same, in the given tree folder. */
export async function engineTreeAt(path: string, version?: number): Promise<TreeDb> {
  const db = await treeHost.create(path)
  await migrateSchema(db, version === undefined ? {} : { migrations: schemaMigrations.filter((m) => m.version <= version) })
  await db.executeBatch([
    { sql: 'INSERT INTO meta (key, value) VALUES (?, ?)', params: ['device_id', 'device-1'] },
    { sql: 'INSERT INTO meta (key, value) VALUES (?, ?)', params: ['tree_name', 'Familie Jansen'] },
  ])
  return db
}

/**
 * Gives every test of a file its own new tree (with fresh stores) and a command bus on it,
 * closed after the test.
 */
export function useEngineTreePerTest(home: string): { readonly db: TreeDb; readonly bus: CommandBus } {
  const current = {} as { db: TreeDb; bus: CommandBus }
  beforeEach(async () => {
    setActivePinia(createPinia())
    current.db = await engineTree(home)
    current.bus = new CommandBus(current.db, createTreeEvents())
  })
  afterEach(() => treeHost.close(current.db))
  return current
}

/** Marks the tree as linked to a hub under the given account. */
export async function linkToHub(db: TreeDb, accountId = 'account-1', lastPulled = '41'): Promise<void> {
  await db.executeBatch(
    [
      ['hub_tree_id', 'hub-tree-1'],
      ['hub_account_id', accountId],
      ['last_pulled_hub_seq', lastPulled],
    ].map((params) => ({ sql: 'INSERT INTO meta (key, value) VALUES (?, ?)', params })),
  )
}

const dataTables = [
  'persons',
  'names',
  'relationships',
  'parent_child',
  'facts',
  'fact_participants',
  'places',
  'institutions',
  'religions',
  'person_religions',
  'sources',
  'citations',
  'media',
  'media_links',
  'notes',
  'ai_note_marks',
  'links',
  'todos',
  'groups',
  'group_members',
  'extensions',
  'name_variants',
  'meta',
]

/** Every row of the record tables, in a fixed order, for comparing whole states. */
export async function treeState(db: TreeDb): Promise<Record<string, Row[]>> {
  const state: Record<string, Row[]> = {}
  for (const table of dataTables) state[table] = await db.query(`SELECT * FROM ${table} ORDER BY 1`)
  return state
}

/** Every table of the tree but the log and its snapshots, plus the search index. */
export async function everyTable(db: TreeDb): Promise<Record<string, Row[]>> {
  const tables = await db.query(
    "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND name NOT LIKE 'search\\_index%' ESCAPE '\\' AND name NOT IN ('changes', 'snapshots') ORDER BY name",
  )
  const dump: Record<string, Row[]> = {}
  for (const { name } of tables) dump[String(name)] = await db.query(`SELECT * FROM "${String(name)}" ORDER BY 1`)
  dump.search_index = await indexEntries(db)
  return dump
}

/** The index entries in a fixed order. */
export function indexEntries(db: TreeDb): Promise<Row[]> {
  return db.query('SELECT entity_type, entity_id, person_id, field, content FROM search_index ORDER BY 1, 2, 3, 4, 5')
}

export function changeRows(db: TreeDb): Promise<Row[]> {
  return db.query('SELECT * FROM changes ORDER BY seq')
}
