import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../tests/support/channel'
import { getSetting, readMeta, setSetting } from './keyValues'
import { migrateSchema } from './schema/migrate'
import { latestSchemaVersion } from './schema/migrations'
import { useSaveStore } from './stores/save'
import { scratchFolder } from './testing/backendTrees'
import type { TreeDb } from './TreeDb'
import { treeHost } from './treeHost'

const { home } = useBackend()

let db: TreeDb
beforeEach(async () => {
  setActivePinia(createPinia())
  db = await treeHost.create(`${scratchFolder(home)}/Instellingen.verdalin`)
  await migrateSchema(db)
})
afterEach(() => treeHost.close(db))

describe('settings and meta', () => {
  it('write a setting as JSON text and read it back parsed, replacing an earlier value', async () => {
    await setSetting(db, 'map-view', { center: [5.8, 53.2], zoom: 9 })
    await setSetting(db, 'map-view', { center: [4.9, 52.4], zoom: 11 })
    expect(await getSetting(db, 'map-view')).toEqual({ center: [4.9, 52.4], zoom: 11 })
    expect(await db.query("SELECT value FROM settings WHERE key = 'map-view'")).toEqual([{ value: '{"center":[4.9,52.4],"zoom":11}' }])
  })

  it('read a setting that is absent or not JSON as null, and the next write replaces it', async () => {
    await db.executeBatch([{ sql: "INSERT INTO settings (key, value) VALUES ('ui.kinship', 'nope{')" }])
    expect(await getSetting(db, 'ui.kinship')).toBeNull()
    expect(await getSetting(db, 'tree-view')).toBeNull()
    await setSetting(db, 'ui.kinship', true)
    expect(await getSetting(db, 'ui.kinship')).toBe(true)
  })

  it('read a meta value as text, or null when the key is absent', async () => {
    expect(await readMeta(db, 'schema_version')).toBe(String(latestSchemaVersion))
    expect(await readMeta(db, 'tree_name')).toBeNull()
  })
})

describe('batches of a tree handle', () => {
  it('count for the save store, which reports a failed one once', async () => {
    const save = useSaveStore()
    const failing = db.executeBatch([{ sql: 'INSERT INTO nowhere VALUES (1)' }])
    expect(save.state).toBe('saving')
    await expect(failing).rejects.toThrow(/^database error: /)
    expect(await save.flush()).toMatch(/^database error: .*nowhere/)
    expect(save.state).toBe('saved')
  })

  it('send statements without parameters with an empty list', async () => {
    expect(await db.executeBatch([{ sql: "INSERT INTO meta (key, value) VALUES ('tree_name', 'Familie Jansen')" }])).toEqual([
      { rows_affected: 1, last_insert_rowid: expect.any(Number) },
    ])
  })
})
