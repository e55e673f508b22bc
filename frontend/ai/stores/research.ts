// One research review at a time: the AI judges the chosen clues, with the payload
// preview first and the progress while it runs; the views reload when it is done.
import { defineStore } from 'pinia'
import { ref } from 'vue'
import { toast } from 'vue-sonner'
import { i18n } from '@/i18n'
import { errorToast } from '@/shell/toasts'
import { useTreeStore } from '@/tree/stores/tree'
import { researchFeature, reviewResearchCandidates, type ResearchReviewResult } from '../research'
import { useAiStore } from './ai'

export interface ResearchProgress {
  done: number
  total: number
}

export const useResearchStore = defineStore('research', () => {
  const { t } = i18n.global
  const treeStore = useTreeStore()
  const running = ref<ResearchProgress | null>(null)
  let abort: AbortController | null = null

  function report(result: ResearchReviewResult): void {
    if (result.status === 'declined') return
    if (result.status === 'budget') toast.warning(t('research.stoppedBudget'))
    else if (result.status === 'cancelled') toast.info(t('research.cancelled'))
    else toast.success(t('research.done', { n: result.reviewed }))
  }

  /** Judges exactly these candidate keys (of the person's candidates, when given). */
  async function review(personId: string | undefined, keys: readonly string[]): Promise<void> {
    if (running.value || treeStore.viewing || keys.length === 0) return
    const ai = useAiStore()
    running.value = { done: 0, total: 0 }
    const controller = new AbortController()
    abort = controller
    let result: ResearchReviewResult | null = null
    try {
      result = await reviewResearchCandidates(ai.featureContext(), {
        personId,
        keys,
        maxCandidates: keys.length,
        signal: controller.signal,
        confirm: (plan) => {
          running.value = { done: 0, total: plan.pairs }
          return ai.confirmPlan(researchFeature, plan)
        },
        onProgress: (done, total) => (running.value = { done, total }),
      })
    } catch (failure) {
      errorToast(ai.errorText(failure))
    } finally {
      running.value = null
      abort = null
      await ai.afterFeatureRun().catch(() => {})
    }
    if (!result) return
    treeStore.events.emit('command.executed', { commandId: '', type: 'ai.research', label: t('research.done', { n: result.reviewed }) })
    report(result)
  }

  /** What was judged so far stays. */
  function cancel(): void {
    abort?.abort()
  }

  return { running, review, cancel }
})
