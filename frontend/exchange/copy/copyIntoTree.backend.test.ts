import { existsSync, readdirSync } from 'node:fs'
import { join } from 'node:path'
import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { TreeManager, type OpenTree } from '@/tree/manager/TreeManager'
import { insertStatement } from '@/tree/statements'
import { personRow, scratchFolder } from '@/tree/testing/backendTrees'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import { linkToHub } from '@/versions/testing/engineTrees'
import { ImportNotAllowedError } from '../commit'
import { copyIntoTree } from './copyIntoTree'
import { prepareCopyToTree } from './prepareCopy'

const { home } = useBackend()
const note = { giver: 'Piet', date: '2026-03-04' }
const copyNote = 'overgenomen uit gedeelde boom van Piet, 2026-03-04'

let shared: OpenTree
let targetPath: string

const countOf = async (db: TreeDb, sql: string) => Number((await db.query<{ n: number }>(sql))[0].n)

/** Opens the target on its own to read it, and closes it again. */
async function inTarget<T>(read: (db: TreeDb) => Promise<T>): Promise<T> {
  const manager = new TreeManager({ host: treeHost, appVersion: '0.19.0' })
  const target = await manager.openTree(targetPath)
  try {
    return await read(target.db)
  } finally {
    await manager.closeTree()
  }
}

function copy(ids: string[]) {
  return prepareCopyToTree(shared.db, ids, note).then((prep) =>
    copyIntoTree(prep, { fromTreePath: shared.path, targetPath, note: copyNote, snapshotLabel: 'Copy to my tree', appVersion: '0.19.0' }),
  )
}

beforeEach(async () => {
  setActivePinia(createPinia())
  const folder = scratchFolder(home)
  const targetManager = new TreeManager({ host: treeHost, appVersion: '0.19.0' })
  targetPath = (await targetManager.createTree(folder, 'Mijn boom')).path
  await targetManager.closeTree()
  shared = await new TreeManager({ host: treeHost, appVersion: '0.19.0' }).createTree(folder, 'Gedeeld')
  const stamp = { created_at: '2024-01-01', updated_at: '2024-01-01' }
  await shared.db.executeBatch([
    insertStatement('persons', { ...personRow('vader'), living: 0 }),
    insertStatement('persons', { ...personRow('moeder'), living: 0 }),
    insertStatement('persons', { ...personRow('schild'), living: 0, privacy: 'shielded' }),
    insertStatement('persons', { ...personRow('kind'), living: 1 }),
    insertStatement('names', { id: 'n1', person_id: 'vader', given: 'Jan', surname: 'Jansen' }),
    insertStatement('names', { id: 'n2', person_id: 'moeder', given: 'Grietje', surname: 'Bakker' }),
    insertStatement('relationships', { id: 'r1', person1_id: 'vader', person2_id: 'moeder', ...stamp }),
    insertStatement('sources', { id: 's1', title: 'Doopboek Leeuwarden', ...stamp }),
    insertStatement('citations', { id: 'c1', source_id: 's1', target_type: 'person', target_id: 'vader' }),
  ])
})

describe('copying persons into another tree', () => {
  it('writes the persons with their family, the shared sources and the copy source cited on every person, behind a safety copy', async () => {
    const done = await copy(['vader', 'moeder', 'schild', 'kind'])
    expect(done).toEqual({ persons: 2, tree: 'Mijn boom' })
    const counts = await inTarget(async (db) => ({
      persons: await countOf(db, 'SELECT count(*) AS n FROM persons'),
      relationships: await countOf(db, 'SELECT count(*) AS n FROM relationships'),
      sources: (await db.query<{ title: string }>('SELECT title FROM sources ORDER BY title')).map((row) => row.title),
      citedByCopy: await countOf(db, "SELECT count(*) AS n FROM citations c JOIN sources s ON s.id = c.source_id WHERE s.title LIKE 'overgenomen%' AND c.target_type = 'person'"),
      snapshots: await countOf(db, "SELECT count(*) AS n FROM snapshots WHERE kind = 'pre_import'"),
      label: (await db.query<{ command_label: string }>("SELECT command_label FROM changes WHERE op = 'bulk'")).map((row) => row.command_label),
    }))
    expect(counts).toEqual({
      persons: 2,
      relationships: 1,
      sources: ['Doopboek Leeuwarden', copyNote],
      citedByCopy: 2,
      snapshots: 1,
      label: [copyNote],
    })
    expect(readdirSync(join(targetPath, 'backups')).some((name) => name.includes('pre-copy'))).toBe(true)
  })

  it('leaves shielded and living persons out, and copying the same persons again adds no source twice', async () => {
    const prep = await prepareCopyToTree(shared.db, ['schild', 'kind', 'vader'], note)
    expect([prep.persons, prep.shielded, prep.living]).toEqual([1, 1, 1])
    await copy(['vader'])
    await copy(['vader'])
    const state = await inTarget(async (db) => ({
      persons: await countOf(db, 'SELECT count(*) AS n FROM persons'),
      sources: await countOf(db, 'SELECT count(*) AS n FROM sources'),
      names: (await db.query<{ given: string }>('SELECT given FROM names ORDER BY given')).map((row) => row.given),
      citations: await countOf(db, "SELECT count(*) AS n FROM citations WHERE target_type = 'person'"),
    }))
    expect(state).toEqual({ persons: 2, sources: 2, names: ['Jan', 'Jan'], citations: 4 })
  })

  it('refuses a linked target on a side branch and writes nothing into it', async () => {
    await inTarget(async (db) => {
      await linkToHub(db)
      await db.executeBatch([
        { sql: "INSERT INTO meta (key, value) VALUES ('hub_role', 'owner')", params: [] },
        { sql: "INSERT OR REPLACE INTO meta (key, value) VALUES ('active_branch', 'zij')", params: [] },
      ])
    })
    const failure = await copy(['vader']).catch((error: unknown) => error)
    expect(failure).toBeInstanceOf(ImportNotAllowedError)
    expect((failure as ImportNotAllowedError).code).toBe('not_main')
    expect(await inTarget((db) => countOf(db, 'SELECT count(*) AS n FROM persons'))).toBe(0)
    expect(existsSync(join(targetPath, 'backups')) && readdirSync(join(targetPath, 'backups')).some((name) => name.includes('pre-copy'))).toBe(false)
  })
})
