import { randomUUID } from 'node:crypto'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { createPerson } from '@/records/persons/commands'
import { useTreeStore } from '@/tree/stores/tree'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { useVersionStore } from '@/versions/stores/version'
import { useSignedInHub } from '../testing/signedInHub'
import { HubTransport } from '../transport/HubTransport'
import { changeDelayMs, idleDelayMs, useSyncStore } from './sync'

const { home } = useBackend()
const signedIn = useSignedInHub()

let trees: ReturnType<typeof useTreeStore>
let sync: ReturnType<typeof useSyncStore>
beforeEach(async () => {
  setActivePinia(createPinia())
  trees = useTreeStore()
  sync = useSyncStore()
  expect(await trees.create(scratchFolder(home), 'Familie Visser')).toBe(true)
})
afterEach(async () => {
  vi.useRealTimers()
  await trees.close()
})

/** Links the open tree to a new hub tree and opens it again, as linking leaves it. */
async function linkAndReopen(): Promise<void> {
  const hubTree = (await new HubTransport(signedIn.hubId).createTree('Familie Visser')).id
  await trees.liveDb!.executeBatch(
    [
      ['hub_id', signedIn.hubId],
      ['hub_url', signedIn.hub.url],
      ['hub_tree_id', hubTree],
      ['hub_account_id', signedIn.accountId],
      ['last_pulled_hub_seq', '0'],
    ].map((params) => ({ sql: 'INSERT INTO meta (key, value) VALUES (?, ?)', params })),
  )
  const path = trees.tree!.path
  await trees.close()
  expect(await trees.openPath(path)).toBe(true)
  await expect.poll(() => sync.status.phase).toBe('synced')
  // The status read at binding says "synced" before the first cycle has run: wait for a whole cycle.
  await sync.syncNow()
}

const pushes = () => signedIn.hub.heard.filter((heard) => heard.method === 'POST' && heard.url.endsWith('/push')).length
const person = (given: string) => ({ sex: 'U' as const, name: { given, surname: 'Visser' } })

describe('the sync store', () => {
  it('leaves a tree of this computer alone, and syncs a linked one as soon as it opens', async () => {
    expect(sync.status.phase).toBe('unlinked')
    expect(await sync.fetchMedia('a.jpg')).toBe('unavailable')
    await linkAndReopen()
    expect(sync.linked).toBe(true)
    expect([sync.hubId, sync.hubUrl, sync.role]).toEqual([signedIn.hubId, signedIn.hub.url, 'owner'])
    expect(sync.readOnly).toBe(false)
    expect(trees.writeBlock).toBeNull()
  })

  it('sends a series of edits in one cycle two seconds after the last of them', async () => {
    await linkAndReopen()
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] })
    const before = pushes()
    for (const given of ['Jan', 'Piet', 'Klaas']) {
      await trees.execute(createPerson, person(given))
      vi.advanceTimersByTime(changeDelayMs - 1_000)
    }
    expect(pushes()).toBe(before)
    vi.advanceTimersByTime(1_000)
    await expect.poll(() => sync.status).toMatchObject({ phase: 'synced', pending: 0 })
    expect(pushes()).toBe(before + 1)
  })

  it('waits for a sign-in or a request after the hub refused the session, instead of asking again every 30 s', async () => {
    await linkAndReopen()
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] })
    signedIn.hub.refuseNext('GET', /\/pull$/, 401, 'token')
    expect((await sync.syncNow()).phase).toBe('auth')
    const heard = signedIn.hub.heard.length
    await trees.execute(createPerson, person('Jan'))
    vi.advanceTimersByTime(idleDelayMs * 3)
    await new Promise((settled) => setImmediate(settled))
    expect(signedIn.hub.heard.length).toBe(heard)
    expect(sync.status.phase).toBe('auth')
    expect((await sync.syncNow()).phase).toBe('synced')
  })

  it('pauses on a private branch and syncs at once back on the main line', async () => {
    await linkAndReopen()
    const version = useVersionStore()
    expect(await version.newBranch('Hypothese')).not.toBeNull()
    await expect.poll(() => sync.status.phase).toBe('paused')
    const heard = signedIn.hub.heard.length
    expect(await version.goToBranch('main')).toBe(true)
    await expect.poll(() => signedIn.hub.heard.length).toBeGreaterThan(heard)
  })

  it('takes in what other clients parked after a good cycle, for review, and clears it from the hub', async () => {
    await linkAndReopen()
    const treeId = String((await trees.liveDb!.query("SELECT value FROM meta WHERE key = 'hub_tree_id'"))[0].value)
    const personId = (await trees.execute(createPerson, person('Jan')))!.result
    const intentId = randomUUID()
    signedIn.hub.park(treeId, { id: intentId, type: 'todo.add', personId, text: 'Doop zoeken' }, 'phone-1')
    signedIn.hub.park(treeId, { id: randomUUID(), type: 'todo.add', personId, text: 7 }, 'phone-1')
    const applied = vi.fn()
    trees.events.on('sync.applied', applied)
    await sync.syncNow()
    expect(signedIn.hub.tree(treeId).parked).toEqual([])
    expect(applied).toHaveBeenCalledWith({ commands: 0 })
    expect(await trees.liveDb!.query('SELECT sync_state, undone, command_label FROM changes WHERE command_id = ?', [intentId])).toEqual([
      { sync_state: 'conflict', undone: 1, command_label: 'Uitzoeken toegevoegd: Doop zoeken' },
    ])
    expect(await trees.liveDb!.query('SELECT * FROM todos')).toEqual([])
    expect(sync.status).toMatchObject({ phase: 'review', review: 1 })
  })

  it('sends a branch to the hub as soon as it is shared', async () => {
    await linkAndReopen()
    const version = useVersionStore()
    const branch = await version.newBranch('Hypothese')
    await trees.execute(createPerson, person('Jan'))
    expect(await version.share(branch!.id)).toBe(true)
    await expect.poll(() => signedIn.hub.heard.some((heard) => heard.url.endsWith(`/branches/${branch!.id}/push`))).toBe(true)
    await expect.poll(() => sync.status).toMatchObject({ phase: 'synced', pending: 0 })
  })
})
