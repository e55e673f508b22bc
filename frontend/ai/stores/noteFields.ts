// One note scan at a time, with the payload preview first and the progress while it
// runs, and the acceptance of every proposal above a threshold into a branch of its own.
import { defineStore } from 'pinia'
import { ref, shallowRef } from 'vue'
import { toast } from 'vue-sonner'
import { i18n } from '@/i18n'
import { groupMemberIds } from '@/records/groups/queries'
import { messageOf } from '@/shell/lib/messageOf'
import { errorToast } from '@/shell/toasts'
import { useTreeStore } from '@/tree/stores/tree'
import type { TreeDb } from '@/tree/TreeDb'
import { BranchError } from '@/versions/errors'
import { bulkAcceptNoteFields, type BulkAcceptResult } from '../noteFields/bulkAcceptNoteFields'
import { noteFieldsFeature, scanNoteFields, type NoteScanResult } from '../noteFields/scanNoteFields'
import { useAiStore } from './ai'

export type NoteScanScope = { kind: 'tree' } | { kind: 'person'; id: string } | { kind: 'group'; id: string }

export interface NoteScanProgress {
  done: number
  total: number
}

export const useNoteFieldsStore = defineStore('noteFields', () => {
  const { t } = i18n.global
  const treeStore = useTreeStore()
  const scanning = ref<NoteScanProgress | null>(null)
  const lastScan = shallowRef<NoteScanResult | null>(null)
  const lastBulk = shallowRef<BulkAcceptResult | null>(null)
  let abort: AbortController | null = null

  async function personIdsOf(db: TreeDb, scope: NoteScanScope): Promise<string[] | undefined> {
    if (scope.kind === 'person') return [scope.id]
    if (scope.kind === 'group') return groupMemberIds(db, scope.id)
    return undefined
  }

  function report(result: NoteScanResult): void {
    if (result.status === 'declined') return
    if (result.status === 'budget') toast.warning(t('noteFields.stoppedBudget'))
    else if (result.status === 'cancelled') toast.info(t('noteFields.cancelled'))
    else toast.success(t('noteFields.done', { n: result.proposalIds.length }))
  }

  async function scan(scope: NoteScanScope): Promise<void> {
    if (scanning.value || treeStore.viewing) return
    const ai = useAiStore()
    scanning.value = { done: 0, total: 0 }
    const controller = new AbortController()
    abort = controller
    let result: NoteScanResult | null = null
    try {
      const context = ai.featureContext()
      result = await scanNoteFields(context, {
        personIds: await personIdsOf(context.db, scope),
        signal: controller.signal,
        confirm: (plan) => {
          scanning.value = { done: 0, total: plan.batches }
          return ai.confirmPlan(noteFieldsFeature, plan)
        },
        onProgress: (done, total) => (scanning.value = { done, total }),
      })
    } catch (failure) {
      errorToast(ai.errorText(failure))
    } finally {
      scanning.value = null
      abort = null
      await ai.afterFeatureRun().catch(() => {})
    }
    if (!result) return
    lastScan.value = result
    treeStore.events.emit('command.executed', { commandId: '', type: 'ai.scan', label: t('noteFields.scanned') })
    report(result)
  }

  /** What was scanned so far stays. */
  function cancel(): void {
    abort?.abort()
  }

  async function acceptAll(threshold: number): Promise<void> {
    const { tree, bus } = treeStore
    if (!tree || !bus || treeStore.refuseWrite()) return
    try {
      const result = await bulkAcceptNoteFields(tree.db, bus, { threshold, activate: (branchId) => void (treeStore.activeBranch = branchId) })
      lastBulk.value = result
      if (result.branchId === null) {
        toast.info(t('noteFields.bulkNothing'))
        return
      }
      treeStore.events.emit('command.executed', { commandId: '', type: 'ai.bulk', label: t('noteFields.bulkDone', { n: result.accepted.total }) })
      toast.success(t('noteFields.bulkDone', { n: result.accepted.total }))
    } catch (failure) {
      if (treeStore.blocked(failure)) return
      if (failure instanceof BranchError && failure.code === 'not_main') errorToast(t('noteFields.needMain'))
      else errorToast(t('errors.generic', { message: messageOf(failure) }))
    }
  }

  return { scanning, lastScan, lastBulk, scan, cancel, acceptAll }
})
