import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { createTreeEvents } from '@/tree/events/treeEvents'
import { hashMedia } from '@/records/media/commands/hashMedia'
import { CommandBus } from '@/versions/CommandBus'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { SyncError } from '../SyncError'
import { readMediaMode, writeMediaMode } from './mediaMode'
import { MediaSync, type LocalMedia, type MediaProgress, type MediaTransport } from './mediaSync'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const hubTree = 'hub-tree-1'

/** A hub and a media folder held in memory; every call is noted. */
class StandIn implements MediaTransport, LocalMedia {
  hub = new Set<string>()
  here = new Set<string>()
  hashes = new Map<string, string>()
  calls: string[] = []
  pageSize = 100
  failPut = new Map<string, Error>()
  failGet = new Map<string, Error>()

  async listMedia(_tree: string, after: string | null) {
    this.calls.push(`list ${after ?? ''}`)
    const names = [...this.hub].sort()
    const start = after === null ? 0 : Number(after)
    const next = start + this.pageSize < names.length ? String(start + this.pageSize) : null
    return { files: names.slice(start, start + this.pageSize).map((name) => ({ name })), next }
  }

  async putMedia(_tree: string, name: string, hash: string) {
    this.calls.push(`put ${name} ${hash}`)
    const failure = this.failPut.get(name)
    if (failure) throw failure
    if (this.hub.has(name)) return 'exists' as const
    this.hub.add(name)
    return 'stored' as const
  }

  async getMedia(_tree: string, name: string, hash: string) {
    this.calls.push(`get ${name} ${hash}`)
    const failure = this.failGet.get(name)
    if (failure) throw failure
    if (!this.hub.has(name)) return 'unavailable' as const
    this.here.add(name)
    return 'stored' as const
  }

  async present(names: string[]) {
    return new Set(names.filter((name) => this.here.has(name)))
  }

  async hash(name: string) {
    return this.hashes.get(name) ?? null
  }
}

/** The stand-in hub with another listing. */
const listingBy = (listMedia: MediaTransport['listMedia']): MediaTransport => ({
  listMedia,
  putMedia: (...args) => standIn.putMedia(...args),
  getMedia: (...args) => standIn.getMedia(...args),
})

let standIn: StandIn
beforeEach(() => {
  standIn = new StandIn()
})

async function addRecords(records: { id: string; hash?: string | null; waiting?: boolean }[]) {
  await tree.db.executeBatch(
    records.flatMap(({ id, hash = `h-${id}`, waiting = false }, index) => [
      {
        sql: 'INSERT INTO media (id, file_name, hash, created_at) VALUES (?, ?, ?, ?)',
        params: [id, `${id}.jpg`, hash, `2026-12-17T10:00:${String(index).padStart(2, '0')}Z`],
      },
      ...(waiting
        ? [
            {
              sql: `INSERT INTO changes (command_id, command_type, command_label, ts, table_name, row_id, op, after_json, sync_state)
                    VALUES ('c1', 'media.create', 'Media', '2026-12-17T10:00:00Z', 'media', ?, 'insert', '{}', 'pending')`,
              params: [id],
            },
          ]
        : []),
    ]),
  )
}

describe('the media sync', () => {
  it('asks the hub nothing for a tree without media records', async () => {
    const report = await new MediaSync(tree.db, standIn, standIn).run(hubTree)
    expect(report).toEqual({ uploaded: 0, downloaded: 0, failed: 0, waiting: 0, onRequest: 0, hashed: 0, unavailable: 0, error: null })
    expect(standIn.calls).toEqual([])
  })

  it('moves each file by where it is, what the record knows and whether its record reached the hub', async () => {
    await addRecords([
      { id: 'pending', waiting: true },
      { id: 'up' },
      { id: 'unhashed', hash: null },
      { id: 'down' },
      { id: 'hub-unhashed', hash: '' },
      { id: 'nowhere' },
      { id: 'both' },
    ])
    for (const name of ['pending', 'up', 'unhashed', 'both']) standIn.here.add(`${name}.jpg`)
    for (const name of ['down', 'hub-unhashed', 'both']) standIn.hub.add(`${name}.jpg`)
    standIn.hashes.set('unhashed.jpg', 'abc123')
    const bus = new CommandBus(tree.db, createTreeEvents())
    const progress: MediaProgress[] = []
    const sync = new MediaSync(tree.db, standIn, standIn, {
      setHash: async (id, hash) => void (await bus.executeNow(hashMedia, { id, hash })),
      onProgress: (step) => progress.push(step),
    })

    const report = await sync.run(hubTree)

    expect(report).toEqual({ uploaded: 1, downloaded: 1, failed: 0, waiting: 3, onRequest: 0, hashed: 1, unavailable: 1, error: null })
    expect(standIn.calls.filter((call) => !call.startsWith('list')).sort()).toEqual(['get down.jpg h-down', 'put up.jpg h-up'])
    expect(await tree.db.query("SELECT hash FROM media WHERE id = 'unhashed'")).toEqual([{ hash: 'abc123' }])
    expect(progress.at(0)).toEqual({ total: 2, done: 0, failed: 0 })
    expect(progress.at(-1)).toEqual({ total: 2, done: 2, failed: 0 })
    expect(sync.busy).toBe(false)
  })

  it('leaves the hub’s files on request until one is fetched, in the mode the tree keeps', async () => {
    await addRecords([{ id: 'a' }, { id: 'b' }, { id: 'c' }, { id: 'no-hash', hash: null }])
    for (const name of ['a', 'b', 'c', 'no-hash']) standIn.hub.add(`${name}.jpg`)
    expect(await readMediaMode(tree.db)).toBe('auto')
    await writeMediaMode(tree.db, 'request')
    expect(await readMediaMode(tree.db)).toBe('request')
    const sync = new MediaSync(tree.db, standIn, standIn)

    expect(await sync.run(hubTree)).toMatchObject({ onRequest: 3, waiting: 1, downloaded: 0 })
    expect(standIn.calls.some((call) => call.startsWith('get'))).toBe(false)
    expect(await sync.fetch(hubTree, 'b.jpg')).toBe('stored')
    expect(standIn.here.has('b.jpg')).toBe(true)
    expect(await sync.fetch(hubTree, 'no-hash.jpg')).toBe('unavailable')
    expect(await sync.fetch(hubTree, 'unknown.jpg')).toBe('unavailable')
    standIn.failGet.set('c.jpg', new SyncError('offline', 'no connection'))
    expect(await sync.fetch(hubTree, 'c.jpg')).toBe('failed')
  })

  it('stops every transfer after signing out, but counts other failures and goes on', async () => {
    await addRecords(['u1', 'u2', 'u3', 'u4', 'u5'].map((id) => ({ id })))
    for (let i = 1; i <= 5; i++) standIn.here.add(`u${i}.jpg`)
    standIn.failPut.set('u2.jpg', new SyncError('auth', 'signed out'))
    const report = await new MediaSync(tree.db, standIn, standIn, { parallel: 1 }).run(hubTree)
    expect(report.uploaded).toBe(1)
    expect(report.error?.kind).toBe('auth')
    expect(standIn.calls.filter((call) => call.startsWith('put'))).toHaveLength(2)

    // u1 is on the hub now; of the other four, two fail without stopping the run.
    standIn.failPut.clear()
    standIn.failPut.set('u3.jpg', new SyncError('server', 'hub answered 500'))
    standIn.failPut.set('u4.jpg', new Error('anything else'))
    expect(await new MediaSync(tree.db, standIn, standIn, { parallel: 1 }).run(hubTree)).toMatchObject({ uploaded: 2, failed: 2, error: null })
  })

  it('gives an empty report to a second run while one is going on', async () => {
    await addRecords([{ id: 'a' }])
    standIn.here.add('a.jpg')
    const sync = new MediaSync(tree.db, standIn, standIn)
    const first = sync.run(hubTree)
    expect(await sync.run(hubTree)).toMatchObject({ uploaded: 0, error: null })
    expect(await first).toMatchObject({ uploaded: 1 })
  })

  it('reads the hub’s listing page by page, and ends when the hub repeats its cursor', async () => {
    await addRecords([{ id: 'x' }])
    for (let i = 0; i < 7; i++) standIn.hub.add(`f${i}.jpg`)
    standIn.pageSize = 3
    const sync = new MediaSync(tree.db, standIn, standIn)
    expect((await sync.remoteNames(hubTree)).size).toBe(7)
    expect(standIn.calls).toEqual(['list ', 'list 3', 'list 6'])

    const stuck = listingBy(async () => ({ files: [{ name: 'same.jpg' }], next: 'again' }))
    expect(await new MediaSync(tree.db, stuck, standIn).remoteNames(hubTree)).toEqual(new Set(['same.jpg']))
  })

  it('ends the run with the hub’s error, or "media sync failed" for a local one', async () => {
    await addRecords([{ id: 'a', hash: null }])
    standIn.here.add('a.jpg')
    const failingHash: LocalMedia = { present: (names) => standIn.present(names), hash: async () => Promise.reject(new Error('disk')) }
    const local = await new MediaSync(tree.db, standIn, failingHash).run(hubTree)
    expect([local.error?.kind, local.error?.message]).toEqual(['server', 'media sync failed'])

    const offline = listingBy(async () => Promise.reject(new SyncError('offline', 'no connection')))
    expect((await new MediaSync(tree.db, offline, standIn).run(hubTree)).error?.kind).toBe('offline')
  })
})
