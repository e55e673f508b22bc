// The guided tour: the running part or complete tour, the step shown, a start that waits
// for a tree, and the progress kept in local storage.
import { defineStore } from 'pinia'
import { computed, ref, shallowRef, watch } from 'vue'
import { frameState } from '@/shell/contributions/frameState'
import { closeTourPanels, openPanelForTour } from '@/shell/workspace/tourPanels'
import { conditionHolds } from '../tour/tourConditions'
import { stepOf, tourParts, type TourPart } from '../tour/tourParts'
import { readTourState, saveTourState, type TourState } from '../tour/tourState'

export interface TourItem {
  part: string
  step: string
}

export interface TourRun {
  id: string
  items: readonly TourItem[]
}

export const completeTour = 'all'

export const useTourStore = defineStore('tour', () => {
  const run = shallowRef<TourRun | null>(null)
  const index = ref(0)
  const waiting = ref<string | null>(null)
  const state = ref<TourState>(readTourState())

  const active = computed(() => run.value !== null)
  const total = computed(() => run.value?.items.length ?? 0)
  const current = computed(() => run.value?.items[index.value] ?? null)
  const firstRun = computed(() => state.value.completedAt === undefined && state.value.skippedAt === undefined)
  const parts = computed<TourPart[]>(() => tourParts.filter((part) => part.when === undefined || conditionHolds(part.when)))

  const seen = (partId: string) => state.value.seenParts.includes(partId)

  function markSeen(...ids: string[]): void {
    const fresh = ids.filter((id) => !seen(id))
    if (fresh.length > 0) state.value = { ...state.value, seenParts: [...state.value.seenParts, ...fresh] }
  }

  async function goTo(i: number): Promise<void> {
    index.value = i
    const item = run.value?.items[i]
    const panel = item && stepOf(item)?.panel
    if (!panel) return
    try {
      await openPanelForTour(panel)
    } catch {
      // the step is shown without its panel
    }
  }

  function start(which: string = completeTour): void {
    if (!frameState.treeOpen()) {
      waiting.value = which
      return
    }
    waiting.value = null
    const chosen = which === completeTour ? parts.value : parts.value.filter((part) => part.id === which)
    const items = chosen.flatMap((part) => part.steps.map((step) => ({ part: part.id, step: step.id })))
    if (items.length === 0) return
    run.value = { id: which, items }
    void goTo(0)
  }

  function finish(skipped: boolean): void {
    const ended = run.value
    if (!ended) return
    run.value = null
    index.value = 0
    closeTourPanels()
    if (ended.id === completeTour) {
      if (firstRun.value) {
        const now = new Date().toISOString()
        state.value = { ...state.value, ...(skipped ? { skippedAt: now } : { completedAt: now }) }
      }
      if (!skipped) markSeen(...new Set(ended.items.map((item) => item.part)))
    } else if (!skipped) {
      markSeen(ended.id)
    }
    saveTourState(state.value)
  }

  function next(): void {
    const items = run.value?.items
    if (!items) return
    if (index.value >= items.length - 1) return finish(false)
    const here = items[index.value]!
    if (items[index.value + 1]!.part !== here.part) {
      markSeen(here.part)
      saveTourState(state.value)
    }
    void goTo(index.value + 1)
  }

  function prev(): void {
    if (run.value && index.value > 0) void goTo(index.value - 1)
  }

  const stop = () => finish(true)
  const cancelWaiting = () => (waiting.value = null)

  watch(
    () => frameState.treeOpen(),
    (open) => {
      if (open && waiting.value !== null) start(waiting.value)
    },
  )

  return { run, index, waiting, state, active, total, current, firstRun, parts, start, next, prev, stop, seen, cancelWaiting }
})
