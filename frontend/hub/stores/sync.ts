// The sync engine's place in the application: it follows the live tree, runs cycles
// after local changes and on a back-off after failures, moves media files after good
// cycles, keeps a viewer's or an ended share's tree read-only, and holds the status the
// hub views show.
import { defineStore } from 'pinia'
import { computed, markRaw, ref, shallowRef, watch } from 'vue'
import { i18n } from '@/i18n'
import { hashMedia } from '@/records/media/commands/hashMedia'
import { readMeta } from '@/tree/keyValues'
import { useTreeStore } from '@/tree/stores/tree'
import type { TreeDb } from '@/tree/TreeDb'
import { WriteBlockedError } from '@/versions/errors'
import { buildSyncStatus, type HubSyncStatus } from '../engine/syncStatus'
import { SyncEngine } from '../engine/SyncEngine'
import { isLinked, readHubMeta } from '../hubMeta'
import { hubTimeLocale } from '../hubTimeLocale'
import { readMediaMode, writeMediaMode, type MediaMode } from '../media/mediaMode'
import { MediaSync, type MediaSyncReport } from '../media/mediaSync'
import { takeInIntent } from '../intents/takeInIntent'
import { HubTransport } from '../transport/HubTransport'
import { hubParkedIntents } from '../transport/hubParkedIntents'
import { hubMediaLocal } from '../transport/hubMedia'
import { syncRetryDelay } from '../transport/syncRetryDelay'
import { hubWindows } from './hubWindows'
import { linkActions } from './linkActions'
import { reviewActions } from './reviewActions'
import { wipeActions } from './wipeActions'

export interface MediaSyncState {
  mode: MediaMode
  running: boolean
  total: number
  done: number
  last: MediaSyncReport | null
}

/** A cycle this long after the last local change, so a series of edits goes in one. */
export const changeDelayMs = 2_000
/** The next cycle after a good one. */
export const idleDelayMs = 30_000
/** Least time between the starts of two media runs after cycles. */
export const mediaIntervalMs = 20_000

const unlinkedStatus = (): HubSyncStatus =>
  buildSyncStatus({ linked: false, paused: false, running: false, lastError: null, version: null, lastSyncAt: null, counts: { pending: 0, rights: 0, review: 0 } })

const initialMedia = (mode: MediaMode = 'auto'): MediaSyncState => ({ mode, running: false, total: 0, done: 0, last: null })

/** The phases after which the next cycle waits longer, each time more. */
const failedPhases = new Set(['offline', 'error', 'revoked'])
/** The phases after which media may move. */
const goodPhases = new Set(['synced', 'pending', 'rights', 'review'])

export const useSyncStore = defineStore('sync', () => {
  const { t } = i18n.global
  const treeStore = useTreeStore()

  const status = shallowRef<HubSyncStatus>(unlinkedStatus())
  const linked = computed(() => status.value.phase !== 'unlinked')
  const role = ref<string | null>(null)
  const readOnly = computed(() => linked.value && (status.value.phase === 'revoked' || role.value === 'viewer'))
  const hubId = ref<string | null>(null)
  const hubUrl = ref<string | null>(null)
  const media = ref<MediaSyncState>(initialMedia())
  const mediaTick = ref(0)
  const hubsTick = ref(0)

  let db: TreeDb | null = null
  let engine: SyncEngine | null = null
  let mediaSync: MediaSync | null = null
  let hubTreeId: string | null = null
  let timer: ReturnType<typeof setTimeout> | undefined
  let running: Promise<HubSyncStatus> | null = null
  let failures = 0
  let lastMediaStart = 0
  let takingParked = false
  let wipeChecked = false

  /** Null only clears the waiting cycle. */
  function scheduleCycle(delay: number | null): void {
    clearTimeout(timer)
    timer = undefined
    if (engine && delay !== null) timer = setTimeout(() => void runCycle(), delay)
  }

  async function readRole(bound: TreeDb): Promise<void> {
    const value = await readMeta(bound, 'hub_role')
    if (db === bound) role.value = value
  }

  async function bindTree(next: TreeDb | null, treePath: string | null): Promise<void> {
    clearTimeout(timer)
    timer = undefined
    engine = null
    mediaSync = null
    hubTreeId = null
    media.value = initialMedia()
    lastMediaStart = 0
    running = null
    failures = 0
    status.value = unlinkedStatus()
    hubId.value = null
    hubUrl.value = null
    role.value = null
    wipeChecked = false
    db = next
    if (!next || !treePath) return
    const [meta, boundHub, boundUrl, mode] = await Promise.all([readHubMeta(next), readMeta(next, 'hub_id'), readMeta(next, 'hub_url'), readMediaMode(next)])
    if (db !== next || !isLinked(meta) || meta.hubTreeId === null || boundHub === null) return
    hubId.value = boundHub
    hubUrl.value = boundUrl
    const transport = markRaw(new HubTransport(boundHub, treePath))
    hubTreeId = meta.hubTreeId
    media.value = initialMedia(mode)
    mediaSync = markRaw(
      new MediaSync(
        next,
        transport,
        { present: (names) => hubMediaLocal.present(treePath, names), hash: (name) => hubMediaLocal.hash(treePath, name) },
        {
          setHash: async (id, hash) => {
            try {
              await treeStore.bus?.execute(hashMedia, { id, hash })
            } catch (failure) {
              if (!(failure instanceof WriteBlockedError)) throw failure
            }
          },
          onProgress: ({ total, done }) => {
            media.value = { ...media.value, total, done }
          },
        },
      ),
    )
    await readRole(next)
    if (db !== next) return
    const bus = treeStore.bus
    engine = markRaw(
      new SyncEngine(next, transport, {
        events: treeStore.events,
        branches: transport,
        exclusive: bus ? (work) => bus.exclusive(work) : undefined,
      }),
    )
    const bound = engine
    const first = await bound.status().catch(() => null)
    if (!first || engine !== bound) return
    status.value = first
    scheduleCycle(0)
  }

  async function runCycle(): Promise<HubSyncStatus> {
    const bound = engine
    if (!bound) return status.value
    if (running) return running
    clearTimeout(timer)
    timer = undefined
    if (status.value.phase !== 'paused') status.value = { ...status.value, phase: 'syncing' }
    const cycle = (async () => {
      let after: HubSyncStatus
      try {
        after = await bound.cycle()
      } catch {
        // Only reading the tree can fail here (a cycle's own failures come back as phases),
        // as when the tree closed under it: a stale cycle is dropped, any other waits its turn.
        if (engine !== bound) return status.value
        failures++
        scheduleCycle(syncRetryDelay(failures))
        return status.value
      }
      if (engine !== bound || !db) return after
      // The role the cycle learnt is read first, so a synced status never shows with the role from before it.
      await readRole(db).catch(() => undefined)
      if (engine !== bound) return after
      status.value = after
      if (after.phase === 'revoked') startWipeCheck()
      failures = failedPhases.has(after.phase) ? failures + 1 : 0
      // Without a valid session every cycle would fail the same way: the next waits for a sign-in or a request.
      if (after.phase === 'auth') scheduleCycle(null)
      else scheduleCycle(syncRetryDelay(failures))
      if (goodPhases.has(after.phase)) {
        if (Date.now() - lastMediaStart >= mediaIntervalMs) void runMediaSync(true)
        await takeParked()
      }
      return after
    })()
    running = cycle
    try {
      return await cycle
    } finally {
      if (running === cycle) running = null
    }
  }

  async function runMediaSync(allowed: boolean): Promise<void> {
    const bound = mediaSync
    const tree = hubTreeId
    if (!allowed || !bound || !tree || media.value.running) return
    lastMediaStart = Date.now()
    media.value = { ...media.value, running: true, total: 0, done: 0 }
    const report = await bound.run(tree)
    if (mediaSync !== bound) return
    media.value = { ...media.value, running: false, last: report }
    if (report.downloaded > 0) {
      mediaTick.value++
      treeStore.events.emit('sync.applied', { commands: 0 })
    }
  }

  /**
   * Takes in what other clients parked on the hub, one at a time, each in the bus's
   * exclusive section. An entry is removed from the hub once its taking-in did not
   * throw; a failure stops the round silently and leaves the rest for the next one.
   */
  async function takeParked(): Promise<void> {
    const bound = db
    const hub = hubId.value
    const tree = hubTreeId
    if (!bound || !hub || !tree || takingParked) return
    takingParked = true
    let taken = 0
    try {
      const parked = hubParkedIntents(hub)
      for (const entry of await parked.list(tree)) {
        if (db !== bound) break
        const bus = treeStore.bus
        const work = () => takeInIntent(bound, entry)
        if (await (bus ? bus.exclusive(work) : work())) taken++
        await parked.remove(tree, entry.id)
      }
    } catch {
      // Whatever stayed on the hub is taken in after the next good cycle.
    } finally {
      takingParked = false
    }
    if (taken > 0 && db === bound) {
      treeStore.events.emit('sync.applied', { commands: 0 })
      await refresh()
    }
  }

  /** A cycle now, with the back-off and the media clock started afresh. */
  function syncNow(): Promise<HubSyncStatus> {
    failures = 0
    lastMediaStart = 0
    return runCycle()
  }

  async function refresh(): Promise<void> {
    const bound = engine
    if (!bound) return
    // A status read of a tree that closed meanwhile has nothing to show.
    const now = await bound.status().catch(() => null)
    if (now && engine === bound) status.value = now
  }

  async function setMode(mode: MediaMode): Promise<void> {
    if (!db) return
    await writeMediaMode(db, mode)
    media.value = { ...media.value, mode }
    if (mode === 'auto') void runMediaSync(true)
  }

  /** One file from the hub on the user's request. */
  async function fetchMedia(fileName: string): Promise<'stored' | 'unavailable' | 'failed'> {
    const bound = mediaSync
    if (!bound || !hubTreeId) return 'unavailable'
    const outcome = await bound.fetch(hubTreeId, fileName)
    if (outcome === 'stored' && mediaSync === bound) {
      mediaTick.value++
      treeStore.events.emit('sync.applied', { commands: 0 })
    }
    return outcome
  }

  const liveTreePath = () => treeStore.viewing?.live.path ?? treeStore.tree?.path ?? null

  const rebind = () => bindTree(treeStore.liveDb, liveTreePath())
  const { link, openFrom, adoptHub, unlink, forget } = linkActions({ trees: treeStore, rebind, boundHubId: hubId, hubsTick })
  const { resolve, exportRights, discardRights } = reviewActions({
    trees: treeStore,
    boundDb: () => db,
    refresh,
    afterResolve: () => scheduleCycle(changeDelayMs),
  })
  const { wiped, sweepWipes, checkWipeOrder } = wipeActions({
    trees: treeStore,
    bound: () => (hubId.value && hubTreeId ? { hubId: hubId.value, hubTreeId } : null),
  })

  /** Once per binding; a listing that failed may be tried again after the next cycle. */
  function startWipeCheck(): void {
    if (wipeChecked) return
    wipeChecked = true
    checkWipeOrder().catch(() => {
      wipeChecked = false
    })
  }

  watch(
    () => treeStore.liveDb,
    // A tree closed while it was being bound leaves nothing to bind; the next binding follows.
    (next) => void bindTree(next, liveTreePath()).catch(() => undefined),
    { immediate: true },
  )
  watch(
    () => treeStore.activeBranch,
    () => scheduleCycle(0),
  )
  for (const type of ['command.executed', 'command.undone', 'command.redone'] as const) {
    treeStore.events.on(type, () => {
      void refresh()
      if (status.value.phase !== 'auth') scheduleCycle(changeDelayMs)
    })
  }

  void sweepWipes()

  watch(
    [readOnly, () => status.value.endedAt ?? null],
    ([blocked, endedAt]) => {
      if (!blocked) treeStore.writeBlock = null
      else if (status.value.phase === 'revoked') treeStore.writeBlock = t('share.ended', { date: endedAt ? new Date(endedAt).toLocaleString(hubTimeLocale(), { dateStyle: 'long', timeStyle: 'short' }) : '' })
      else treeStore.writeBlock = t('share.readOnly')
    },
    { immediate: true },
  )

  return {
    ...hubWindows(),
    status,
    linked,
    role,
    readOnly,
    hubId,
    hubUrl,
    media,
    mediaTick,
    hubsTick,
    wiped,
    syncNow,
    refresh,
    setMode,
    fetchMedia,
    takeParked,
    link,
    openFrom,
    adoptHub,
    unlink,
    forget,
    resolve,
    exportRights,
    discardRights,
    sweepWipes,
  }
})
