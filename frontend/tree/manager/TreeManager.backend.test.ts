import { existsSync, mkdirSync, readdirSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { schemaIndexes, schemaTables } from '../schema/catalog'
import { migrateSchema } from '../schema/migrate'
import { latestSchemaVersion, schemaMigrations } from '../schema/migrations'
import { readSchemaVersion } from '../schema/version'
import { insertStatement } from '../statements'
import { changeRow, isOpen, personRow, recordingHost, scratchFolder, treeAtVersion } from '../testing/backendTrees'
import type { TreeDb } from '../TreeDb'
import { treeHost } from '../treeHost'
import { TreeFileError } from './TreeFileError'
import { TreeManager } from './TreeManager'

const { home } = useBackend()

let host: ReturnType<typeof recordingHost>
let manager: TreeManager
let folder: string

beforeEach(() => {
  setActivePinia(createPinia())
  host = recordingHost(treeHost)
  manager = new TreeManager({ host, appVersion: '0.19.0' })
  folder = scratchFolder(home)
})

const metaOf = async (db: TreeDb) =>
  Object.fromEntries((await db.query('SELECT key, value FROM meta')).map((r) => [r.key, r.value]))
const countOf = async (db: TreeDb, table: string) => (await db.query(`SELECT count(*) AS n FROM ${table}`))[0].n
const backupsOf = (treePath: string) => (existsSync(join(treePath, 'backups')) ? readdirSync(join(treePath, 'backups')).sort() : [])

describe('creating a tree', () => {
  it('makes "<name>.verdalin" with tree.sqlite at the newest schema, its first meta rows and a device id', async () => {
    const tree = await manager.createTree(`${folder}/`, 'Familie Jansen')
    expect(tree.path).toBe(`${folder}/Familie Jansen.verdalin`)
    expect(existsSync(join(tree.path, 'tree.sqlite'))).toBe(true)
    expect(existsSync(join(tree.path, 'media'))).toBe(true)
    expect(tree.migrated).toEqual(schemaMigrations.map((m) => m.version))
    expect(manager.open).toBe(tree)
    const meta = await metaOf(tree.db)
    expect(meta).toMatchObject({ schema_version: String(latestSchemaVersion), tree_name: 'Familie Jansen', app_version: '0.19.0', active_branch: 'main' })
    expect(meta.created_at).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/)
    expect(meta.device_id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-7/)
    expect([await countOf(tree.db, 'changes'), await countOf(tree.db, 'snapshots')]).toEqual([0, 0])
    // Test files running alongside share the back end and its recent list: theirs may come first.
    expect(await manager.recent()).toContain(tree.path)
  })

  it('holds exactly the tables and indexes of the schema, besides those SQLite keeps for itself', async () => {
    const { db } = await manager.createTree(folder, 'Schema')
    const rows = await db.query("SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name")
    const ftsShadows = /^search_index_(data|idx|content|docsize|config)$/
    const tables = rows.filter((r) => r.type === 'table' && !ftsShadows.test(String(r.name))).map((r) => r.name)
    const indexes = rows.filter((r) => r.type === 'index').map((r) => r.name)
    expect(tables).toEqual([...schemaTables].sort())
    expect(indexes).toEqual([...schemaIndexes].sort())
    expect(rows.filter((r) => r.type === 'view' || r.type === 'trigger')).toEqual([])
    expect(await db.query('SELECT id, name, status, shared FROM branches')).toEqual([{ id: 'main', name: 'main', status: 'open', shared: 0 }])
  })

  it('has the schema that migrating version by version makes', async () => {
    const masterOf = (db: TreeDb) => db.query('SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name')
    const stepwise = await treeHost.create(join(scratchFolder(home), 'Stap voor stap.verdalin'))
    expect(await migrateSchema(stepwise)).toEqual(schemaMigrations.map((m) => m.version))
    const expected = await masterOf(stepwise)
    await treeHost.close(stepwise)
    const { db } = await manager.createTree(folder, 'Eén keer')
    expect(await masterOf(db)).toEqual(expected)
  })

  it('enforces the references of the schema and no others', async () => {
    const { db } = await manager.createTree(folder, 'Sleutels')
    const expected = [
      'citations.source_id -> sources CASCADE',
      'fact_participants.fact_id -> facts CASCADE',
      'fact_participants.person_id -> persons SET NULL',
      'facts.institution_id -> institutions NO ACTION',
      'facts.place_id -> places NO ACTION',
      'group_members.group_id -> groups CASCADE',
      'group_members.person_id -> persons CASCADE',
      'institutions.place_id -> places NO ACTION',
      'media_links.media_id -> media CASCADE',
      'names.person_id -> persons CASCADE',
      'parent_child.child_id -> persons CASCADE',
      'parent_child.parent_id -> persons CASCADE',
      'parent_child.relationship_id -> relationships SET NULL',
      'person_religions.person_id -> persons CASCADE',
      'places.parent_id -> places NO ACTION',
      'relationships.person1_id -> persons SET NULL',
      'relationships.person2_id -> persons SET NULL',
      'todos.person_id -> persons CASCADE',
    ]
    const found: string[] = []
    for (const table of schemaTables.filter((t) => t !== 'search_index')) {
      for (const fk of await db.query('SELECT "from", "table", on_delete FROM pragma_foreign_key_list(?)', [table])) {
        found.push(`${table}.${fk.from} -> ${fk.table} ${fk.on_delete}`)
      }
    }
    expect(found.sort()).toEqual(expected)
  })

  it('seeds the built-in religions, name variants and settings', async () => {
    const { db } = await manager.createTree(folder, 'Zaad')
    expect(await db.query('SELECT count(*) AS n, min(is_builtin) AS builtin FROM religions')).toEqual([{ n: 42, builtin: 1 }])
    expect(await db.query("SELECT parent_id FROM religions WHERE id IN ('gereformeerd-vrijgemaakt', 'gereformeerd') ORDER BY id")).toEqual([
      { parent_id: 'protestant' },
      { parent_id: 'gereformeerd' },
    ])
    expect(await db.query('SELECT kind, count(*) AS n FROM name_variants WHERE is_builtin = 1 GROUP BY kind ORDER BY kind')).toEqual([
      { kind: 'given', n: 949 },
      { kind: 'place', n: 149 },
      { kind: 'surname', n: 102 },
    ])
    expect(await countOf(db, "name_variants WHERE canonical = 'Dekker' AND variant = 'Dekker'")).toBe(1)
    expect(await db.query("SELECT key, value FROM settings WHERE key IN ('locale', 'autosnapshot_minutes') ORDER BY key")).toEqual([
      { key: 'autosnapshot_minutes', value: '15' },
      { key: 'locale', value: '"nl"' },
    ])
  })

  it('passes on the back end’s refusal of a folder that holds a tree already and leaves no tree open', async () => {
    const first = await manager.createTree(folder, 'Dubbel')
    await expect(manager.createTree(folder, 'Dubbel')).rejects.toThrow(`${first.path} already contains a tree`)
    expect(manager.open).toBeNull()
    expect(await isOpen(first.db)).toBe(false)
  })
})

describe('opening a tree', () => {
  it('makes again the indexes a tree lacks, as after an import that ended before building them', async () => {
    const { path, db } = await manager.createTree(folder, 'Zonder')
    await db.executeBatch([{ sql: 'DROP INDEX idx_facts_owner' }, { sql: 'DROP INDEX idx_person_list_keys_order' }, { sql: 'DROP INDEX idx_search_index_entity' }])
    await manager.closeTree()
    const { db: reopened } = await manager.openTree(path)
    const indexes = await reopened.query("SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%' ORDER BY name")
    expect(indexes.map((row) => row.name)).toEqual([...schemaIndexes].sort())
  })

  it('opens a version-1 tree at the newest version, after a pre-migration safety copy', async () => {
    const path = join(folder, 'Oud.verdalin')
    await treeAtVersion(host, path, 1)
    const tree = await manager.openTree(path)
    expect(tree.migrated).toEqual(schemaMigrations.map((m) => m.version).filter((v) => v > 1))
    expect(await readSchemaVersion(tree.db)).toBe(latestSchemaVersion)
    expect(tree.name).toBe('Verdalin')
    expect(backupsOf(path)).toEqual([expect.stringMatching(/^pre-migration-\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d-\d{3}Z\.sqlite$/)])
    expect((await metaOf(tree.db)).device_id).toMatch(/^[0-9a-f-]{36}$/)
  })

  it('marks a tree with change rows with one snapshot before migrating it', async () => {
    const path = join(folder, 'Met log.verdalin')
    await treeAtVersion(host, path, 1, async (db) => {
      await db.executeBatch([changeRow({ table: 'persons', rowId: 'p1', op: 'insert' }), changeRow({ branch: 'zij', table: 'persons', rowId: 'p2', op: 'insert' })])
    })
    const { db } = await manager.openTree(path)
    expect(await db.query('SELECT label, kind, last_seq, app_version, length(id) AS idLength FROM snapshots')).toEqual([
      { label: 'Voor migratie naar v2', kind: 'pre_migration', last_seq: 2, app_version: '0.19.0', idLength: 32 },
    ])
  })

  it('keeps the device id it gave and migrates nothing the second time', async () => {
    const path = join(folder, 'Apparaat.verdalin')
    await treeAtVersion(host, path, 3)
    const first = await manager.openTree(path)
    const deviceId = (await metaOf(first.db)).device_id
    const again = await manager.openTree(path)
    expect(await isOpen(first.db)).toBe(false)
    expect(again.migrated).toEqual([])
    expect((await metaOf(again.db)).device_id).toBe(deviceId)
    expect(backupsOf(path)).toHaveLength(1)
  })

  it('keeps the newest five pre-migration copies', async () => {
    const path = join(folder, 'Vol.verdalin')
    await treeAtVersion(host, path, 3)
    const older = ['2020-01-01', '2020-01-02', '2020-01-03', '2020-01-04', '2020-01-05'].map(
      (day) => `pre-migration-${day}T00-00-00-000Z.sqlite`,
    )
    mkdirSync(join(path, 'backups'))
    for (const name of [...older, 'veiligheidskopie-2019-01-01T00-00-00-000Z.sqlite']) writeFileSync(join(path, 'backups', name), '')
    await manager.openTree(path)
    const kept = backupsOf(path)
    expect(kept).not.toContain(older[0])
    expect(kept.filter((n) => n.startsWith('pre-migration-'))).toHaveLength(5)
    expect(kept).toContain('veiligheidskopie-2019-01-01T00-00-00-000Z.sqlite')
  })

  it('refuses a database without meta as not a tree and closes it again', async () => {
    const path = join(folder, 'Leeg.verdalin')
    await host.close(await host.create(path))
    const refusal = await manager.openTree(path).catch((e: unknown) => e)
    expect(refusal).toBeInstanceOf(TreeFileError)
    expect(refusal).toMatchObject({ code: 'not_a_tree', message: `${path} is not a Verdalin tree` })
    expect(manager.open).toBeNull()
    expect(await isOpen(host.handles.at(-1)!)).toBe(false)
  })

  it('refuses a tree of a schema version newer than its own as too new, unchanged', async () => {
    const path = join(folder, 'Nieuw.verdalin')
    await treeAtVersion(host, path, latestSchemaVersion, (db) =>
      db
        .executeBatch([{ sql: "UPDATE meta SET value = ? WHERE key = 'schema_version'", params: [String(latestSchemaVersion + 1)] }])
        .then(() => undefined),
    )
    await expect(manager.openTree(path)).rejects.toMatchObject({ code: 'too_new' })
    expect(await isOpen(host.handles.at(-1)!)).toBe(false)
    expect(backupsOf(path)).toEqual([])
  })

  it('passes on the back end’s text for a folder without a tree', async () => {
    await expect(manager.openTree(folder)).rejects.toThrow(`no tree found at ${folder}`)
  })

  it('stops at a failing migration, keeping the versions before it and the safety copy', async () => {
    const path = join(folder, 'Breekt.verdalin')
    await treeAtVersion(host, path, 3)
    const broken = schemaMigrations.map((m) => (m.version === 5 ? { version: 5, sql: 'ALTER TABLE nowhere ADD COLUMN x TEXT;' } : m))
    const failing = new TreeManager({ host, migrations: broken })
    await expect(failing.openTree(path)).rejects.toThrow(/^database error: /)
    expect(failing.open).toBeNull()
    expect(backupsOf(path)).toHaveLength(1)
    const reopened = await host.open(path)
    expect(await readSchemaVersion(reopened)).toBe(4)
    await host.close(reopened)
  })
})

describe('safety copies', () => {
  it('fail without an open tree', async () => {
    await expect(manager.backup()).rejects.toThrow('no tree open')
    await expect(manager.restoreBackup('/nowhere.sqlite')).rejects.toThrow('no tree open')
    await expect(manager.openView(0)).rejects.toThrow('no tree open')
  })

  it('copy the open tree under the default label and restore it in place', async () => {
    const tree = await manager.createTree(folder, 'Herstel')
    const copy = await manager.backup()
    expect(copy).toMatch(new RegExp(`^${tree.path}/backups/veiligheidskopie-.+\\.sqlite$`))
    await tree.db.executeBatch([insertStatement('persons', personRow('p1'))])
    const restored = await manager.restoreBackup(copy)
    expect(await isOpen(tree.db)).toBe(false)
    expect(manager.open).toBe(restored)
    expect(restored.path).toBe(tree.path)
    expect(await countOf(restored.db, 'persons')).toBe(0)
  })
})

describe('views of an earlier moment', () => {
  async function treeWithHistory() {
    const tree = await manager.createTree(folder, 'Geschiedenis')
    await tree.db.executeBatch([
      insertStatement('persons', personRow('p1')),
      changeRow({ seq: 1, table: 'persons', rowId: 'p1', op: 'insert', after: personRow('p1') }),
      insertStatement('names', { id: 'n1', person_id: 'p1', given: 'Jan' }),
      changeRow({ seq: 2, table: 'names', rowId: 'n1', op: 'insert', after: { id: 'n1', person_id: 'p1', given: 'Jan' } }),
      { sql: "UPDATE names SET given = 'Johannes' WHERE id = 'n1'" },
      changeRow({ seq: 3, table: 'names', rowId: 'n1', op: 'update', before: { id: 'n1', given: 'Jan' }, after: { id: 'n1', given: 'Johannes' } }),
    ])
    return tree
  }

  it('take back the later changes in a copy and leave the live tree as it is', async () => {
    const tree = await treeWithHistory()
    const view = await manager.openView(1)
    expect(view.path).toMatch(/\/backups\/view-.+\.sqlite$/)
    expect(await countOf(view.db, 'names')).toBe(0)
    expect(await countOf(view.db, 'persons')).toBe(1)
    expect(await tree.db.query('SELECT given FROM names')).toEqual([{ given: 'Johannes' }])
    expect(manager.open).toBe(tree)
    await manager.closeView(view)
    expect(await isOpen(view.db)).toBe(false)
    expect(backupsOf(tree.path).filter((n) => n.startsWith('view-'))).toEqual([])
  })

  it('give the persons whose names they take back the list keys of that moment', async () => {
    await treeWithHistory()
    const view = await manager.openView(2)
    expect(await view.db.query('SELECT person_id, name_key, given_key FROM person_list_keys')).toEqual([{ person_id: 'p1', name_key: null, given_key: 'Jan' }])
    await manager.closeView(view)
  })

  it('show the tree unchanged at its newest change', async () => {
    await treeWithHistory()
    const view = await manager.openView(3)
    expect(await view.db.query('SELECT given FROM names')).toEqual([{ given: 'Johannes' }])
    await manager.closeView(view)
  })

  it('cannot look behind a bulk import, and close their copy', async () => {
    const tree = await treeWithHistory()
    await tree.db.executeBatch([changeRow({ seq: 4, table: 'meta', rowId: 'bulk:c1', op: 'bulk' })])
    await expect(manager.openView(2)).rejects.toThrow('an import lies after that moment: the view cannot look behind it')
    expect(await isOpen(host.handles.at(-1)!)).toBe(false)
    expect(manager.open).toBe(tree)
  })
})
