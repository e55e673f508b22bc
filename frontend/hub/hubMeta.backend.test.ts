import { describe, expect, it } from 'vitest'
import { useBackend } from '../../tests/support/channel'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { deviceIdStatement, ensureDeviceId } from '@/tree/deviceId'
import { readMeta } from '@/tree/keyValues'
import { isLinked, readHubMeta } from './hubMeta'

const { home } = useBackend()

const tree = useEngineTreePerTest(home)

const setMeta = (entries: [string, string][]) =>
  tree.db.executeBatch(entries.map((params) => ({ sql: 'INSERT INTO meta (key, value) VALUES (?, ?)', params })))

describe('the hub meta of a tree', () => {
  it('reads an unlinked tree as not linked', async () => {
    const meta = await readHubMeta(tree.db)
    expect(meta).toEqual({ deviceId: 'device-1', hubTreeId: null, accountId: null, lastPulledHubSeq: null })
    expect(isLinked(meta)).toBe(false)
  })

  it('counts empty texts as absent', async () => {
    await setMeta([
      ['hub_tree_id', ''],
      ['hub_account_id', ''],
      ['last_pulled_hub_seq', ''],
    ])
    expect(await readHubMeta(tree.db)).toEqual({ deviceId: 'device-1', hubTreeId: null, accountId: null, lastPulledHubSeq: null })
  })

  it('reads a linked tree with its last pulled sequence as a number', async () => {
    await setMeta([
      ['hub_tree_id', 'tree-9'],
      ['hub_account_id', 'acc-3'],
      ['last_pulled_hub_seq', '120'],
    ])
    const meta = await readHubMeta(tree.db)
    expect(meta).toEqual({ deviceId: 'device-1', hubTreeId: 'tree-9', accountId: 'acc-3', lastPulledHubSeq: 120 })
    expect(isLinked(meta)).toBe(true)
  })

  it('never replaces a device id it finds', async () => {
    await tree.db.executeBatch([deviceIdStatement('device-2')])
    expect((await readHubMeta(tree.db)).deviceId).toBe('device-1')
  })

  it.each([
    ['0', 0],
    ['007', 7],
    ['abc', null],
    ['-3', null],
    ['12.5', null],
    ['1e3', null],
    [' 7', null],
    ['0x10', null],
    ['99999999999999999999', null],
  ])('reads the pull mark %j as %j', async (stored, mark) => {
    await setMeta([
      ['hub_tree_id', 'tree-9'],
      ['last_pulled_hub_seq', stored],
    ])
    expect((await readHubMeta(tree.db)).lastPulledHubSeq).toBe(mark)
  })
})

describe('the device id of a tree', () => {
  it('replaces an empty one with a new record id, and keeps that from then on', async () => {
    await tree.db.executeBatch([{ sql: "UPDATE meta SET value = '' WHERE key = 'device_id'" }])
    const made = await ensureDeviceId(tree.db)
    expect(made).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/)
    expect(await readMeta(tree.db, 'device_id')).toBe(made)
    expect(await ensureDeviceId(tree.db)).toBe(made)
  })

  it('writes one when there is none and keeps one it finds', async () => {
    expect(await ensureDeviceId(tree.db)).toBe('device-1')
    await tree.db.executeBatch([{ sql: "DELETE FROM meta WHERE key = 'device_id'" }])
    expect(await ensureDeviceId(tree.db)).toMatch(/^[0-9a-f-]{36}$/)
  })
})
