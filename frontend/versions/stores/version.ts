// The state the snapshot, diff and branch panels share, and the snapshot, restore
// and branch actions they run on the open tree, with their toasts and reload notices.
import { defineStore } from 'pinia'
import { ref, shallowRef } from 'vue'
import { toast } from 'vue-sonner'
import { i18n } from '@/i18n'
import { appVersion } from '@/shell/appVersion'
import { messageOf } from '@/shell/lib/messageOf'
import { errorToast } from '@/shell/toasts'
import { useTreeStore } from '@/tree/stores/tree'
import type { TreeDb } from '@/tree/TreeDb'
import { mergeBranch, type MergeChoices } from '../branchMerge'
import { mainBranch, type Branch } from '../branchRecord'
import { createBranch, discardBranch, setBranchReview } from '../branches'
import { branchSharing } from '../branchSharing'
import { switchBranch } from '../branchSwitch'
import { BranchError, SharedUndoError } from '../errors'
import { historyRestoreCommand, type Moment } from '../restore'
import { createSnapshot, type Snapshot } from '../snapshots'

export type ReloadNotice = 'branch.create' | 'branch.switch' | 'branch.discard' | 'branch.review' | 'branch.share' | 'branch.acknowledge'

export const useVersionStore = defineStore('version', () => {
  const { t } = i18n.global
  const treeStore = useTreeStore()
  const mergeFor = shallowRef<Branch | null>(null)
  const snapshotOpen = ref(false)
  const diffFrom = ref<number | null>(null)
  /** Counts the compare requests, so asking for the same moment twice still reaches an open diff view. */
  const diffRequests = ref(0)

  function report(failure: unknown): void {
    if (treeStore.blocked(failure)) return
    if (failure instanceof BranchError) errorToast(t(`version.errors.${failure.code}`))
    else if (failure instanceof SharedUndoError) errorToast(t('version.errors.shared_undo'))
    else errorToast(t('errors.generic', { message: messageOf(failure) }))
  }

  /** Tells every view to read again; nothing of it is logged. */
  function notify(type: ReloadNotice, label: string): void {
    treeStore.events.emit('command.executed', { commandId: '', type, label })
  }

  /** The live tree's database, unless a past state is shown (branch actions then do nothing). */
  function writableDb(): TreeDb | null {
    return treeStore.viewing ? null : treeStore.liveDb
  }

  async function snapshot(label: string, note: string): Promise<Snapshot | null> {
    const db = writableDb()
    if (!db) return null
    const made = await createSnapshot(db, {
      label: label.trim() || t('version.untitledSnapshot'),
      note: note.trim() || null,
      kind: 'manual',
      branchId: treeStore.activeBranch,
      appVersion,
    })
    if (made) toast.success(t('version.snapshotMade', { label: made.label }))
    return made
  }

  /** The diff view compares from this moment with now; the caller brings the view forward. */
  function compareWithNow(seq: number): void {
    diffFrom.value = seq
    diffRequests.value++
  }

  /** Puts the tree back to the moment as one undoable command; whether it ran (a refusal or failure is shown already). */
  async function restoreSnapshot(moment: Moment): Promise<boolean> {
    if (!treeStore.bus) return false
    const answer = await treeStore.execute(historyRestoreCommand(moment), undefined)
    if (!answer) return false
    toast.success(t('version.restored', { n: answer.result.reverted, label: moment.label }, answer.result.reverted))
    return true
  }

  /**
   * Runs a branch action as one turn of the command queue, so no command commits
   * between its write and the store's active branch; reports a failure and gives null.
   */
  async function attempt<T>(work: (db: TreeDb) => Promise<T>): Promise<T | null> {
    const db = writableDb()
    if (!db) return null
    try {
      const bus = treeStore.bus
      return await (bus ? bus.exclusive(() => work(db)) : work(db))
    } catch (failure) {
      report(failure)
      return null
    }
  }

  async function newBranch(name: string, note = ''): Promise<Branch | null> {
    return attempt(async (db) => {
      const branch = await createBranch(db, name, { note: note.trim() || null })
      treeStore.activeBranch = branch.id
      notify('branch.create', t('version.branchCreated', { name: branch.name }))
      return branch
    })
  }

  async function goToBranch(id: string): Promise<boolean> {
    const done = await attempt(async (db) => {
      await switchBranch(db, id)
      treeStore.activeBranch = id
      notify('branch.switch', t('version.branchSwitched'))
      return true
    })
    return done === true
  }

  async function drop(id: string): Promise<void> {
    await attempt(async (db) => {
      await discardBranch(db, id)
      if (treeStore.activeBranch === id) treeStore.activeBranch = mainBranch
      notify('branch.discard', t('version.branchDiscarded'))
    })
  }

  async function review(id: string, on: boolean): Promise<boolean> {
    const done = await attempt(async (db) => {
      await setBranchReview(db, id, on)
      notify('branch.review', t(on ? 'version.reviewAsked' : 'version.reviewWithdrawn'))
      return true
    })
    if (done === true) branchSharing()?.syncNow()
    return done === true
  }

  /** Shares the branch with the hub; its changes go at the cycle this starts. */
  async function share(id: string): Promise<boolean> {
    const sharing = branchSharing()
    if (!sharing) return false
    const shared = await attempt(async (db) => {
      const branch = await sharing.share(db, id)
      const text = t('version.branchShared', { name: branch.name })
      notify('branch.share', text)
      toast.success(text)
      return branch
    })
    if (shared) sharing.syncNow()
    return shared !== null
  }

  /** The user has seen that the hub refused changes of the branch; they stop being counted. */
  async function acknowledge(id: string): Promise<void> {
    const db = writableDb()
    const sharing = branchSharing()
    if (!db || !sharing) return
    await sharing.acknowledgeRefused(db, id)
    notify('branch.acknowledge', t('version.refusedSeen'))
  }

  async function merge(id: string, choices: MergeChoices): Promise<boolean> {
    const db = treeStore.liveDb
    const bus = treeStore.bus
    if (!db || treeStore.refuseWrite() || !bus) return false
    try {
      const answer = await mergeBranch(db, bus, id, choices, {
        appVersion,
        onMainActive: () => (treeStore.activeBranch = mainBranch),
        onRestored: (branchId) => (treeStore.activeBranch = branchId),
      })
      toast.success(t('version.merged', { n: answer.result.applied, skipped: answer.result.skipped }))
      return true
    } catch (failure) {
      report(failure)
      return false
    }
  }

  return {
    mergeFor,
    snapshotOpen,
    diffFrom,
    diffRequests,
    compareWithNow,
    snapshot,
    restoreSnapshot,
    newBranch,
    goToBranch,
    drop,
    review,
    share,
    acknowledge,
    merge,
  }
})
