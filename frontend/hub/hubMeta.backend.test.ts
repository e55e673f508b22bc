import { describe, expect, it } from 'vitest'
import { useBackend } from '../../tests/support/channel'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { deviceIdStatement } from '@/tree/deviceId'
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
})
