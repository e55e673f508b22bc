// The list of the duplicates panel and the hint after a person or name was entered
// that looks like somebody already in the tree. While a pair reviewer is on, its
// verdicts on the listed pairs and a review that asks for more.
import { defineStore } from 'pinia'
import { ref, shallowRef, watch } from 'vue'
import { toast } from 'vue-sonner'
import { framePersons } from '@/shell/contributions/framePersons'
import { i18n } from '@/i18n'
import { personSummaries } from '@/records/persons/queries/personSummaries'
import { soleSlotEntry } from '@/shell/contributions/slots'
import { useUiStore } from '@/shell/stores/ui'
import { errorToast } from '@/shell/toasts'
import { dataChangeEvents } from '@/tree/events/treeEvents'
import { useTreeStore } from '@/tree/stores/tree'
import { whileOpen } from '@/tree/whileOpen'
import type { CommandEvent } from '@/versions/command'
import { defaultMinScore, findDuplicates, findDuplicatesFor } from '../findDuplicates'
import type { PairReviewOutcome, PairVerdict, PersonPair } from '../pairReviewer'
import { pairKey, type DuplicateCandidate } from '../scorePair'

/** The panel lists at most this many pairs, best first. */
export const listLimit = 500
/** Only a close look-alike is worth interrupting the typing for. */
export const hintMinScore = 75

const hintedCommands = new Set(['person.create', 'name.add', 'name.update'])

/** Judging the top pairs asks for this many. */
export const reviewTopPairs = 10

export interface ReviewProgress {
  done: number
  total: number
}

const reviewer = () => soleSlotEntry('search.pairReviewer')
/** Whether a reviewer judges pairs now. */
const reviewerActive = () => reviewer()?.active() ?? false

export const useDuplicatesStore = defineStore('duplicates', () => {
  const treeStore = useTreeStore()
  reviewer()?.start()
  const { t } = i18n.global
  const list = shallowRef<DuplicateCandidate[]>([])
  const busy = ref(false)
  /** Keys of the listed pairs with a protected person. */
  const living = shallowRef(new Set<string>())
  /** Per pair key the newest verdict that still stands. */
  const verdicts = shallowRef(new Map<string, PairVerdict>())
  const reviewing = ref<ReviewProgress | null>(null)
  let reviewAbort: AbortController | null = null
  let scans = 0

  /** Scans may overlap; each sets the list, so the last to finish shows. A failure leaves the list. */
  async function scan(minScore = defaultMinScore): Promise<void> {
    const db = treeStore.tree?.db
    if (!db) return
    scans++
    busy.value = true
    try {
      list.value = await findDuplicates(db, { minScore, limit: listLimit })
      if (reviewerActive()) await loadVerdicts()
    } finally {
      if (--scans === 0) busy.value = false
    }
  }

  async function loadVerdicts(): Promise<void> {
    const db = treeStore.tree?.db
    const judge = reviewer()
    if (!db || !judge) return
    const pairs = list.value
    const [protectedIds, standing] = await Promise.all([judge.protectedPersons(db), judge.verdicts(db)])
    if (treeStore.tree?.db !== db) return
    living.value = new Set(pairs.filter((pair) => protectedIds.has(pair.a) || protectedIds.has(pair.b)).map((pair) => pairKey(pair.a, pair.b)))
    verdicts.value = standing
  }

  function reportReview(result: PairReviewOutcome): void {
    if (result.status === 'declined') return
    if (result.status === 'budget') toast.warning(t('duplicates.ai.stoppedBudget'))
    else if (result.status === 'cancelled') toast.info(t('duplicates.ai.cancelled'))
    else if (result.reviewed === 0 && (result.skippedLiving.length > 0 || result.skippedKnown > 0)) toast.info(t('duplicates.ai.nothingNew'))
    else toast.success(t('duplicates.ai.done', { n: result.reviewed }))
  }

  /** Judges the given pairs, or the best new ones; one review at a time. */
  async function review(pairs?: readonly PersonPair[], maxPairs = reviewTopPairs): Promise<void> {
    const judge = reviewer()
    if (reviewing.value || !judge) return
    reviewing.value = { done: 0, total: 0 }
    const controller = new AbortController()
    reviewAbort = controller
    let result: PairReviewOutcome | null = null
    try {
      result = await judge.review({
        pairs,
        maxPairs,
        signal: controller.signal,
        planned: (total) => (reviewing.value = { done: 0, total }),
        onProgress: (done, total) => (reviewing.value = { done, total }),
      })
    } catch (failure) {
      errorToast(judge.errorText(failure))
    } finally {
      reviewing.value = null
      reviewAbort = null
      await judge.afterReview()
      await loadVerdicts()
    }
    if (result) reportReview(result)
  }

  /** What was judged so far stays. */
  function cancelReview(): void {
    reviewAbort?.abort()
  }

  async function hint(event: CommandEvent): Promise<void> {
    const personId = framePersons.currentId()
    const db = treeStore.tree?.db
    if (!hintedCommands.has(event.type) || !personId || !db) return
    // A tree closed under the reads needs no hint.
    const openDb = () => treeStore.tree?.db
    const [best] = (await whileOpen(openDb, db, findDuplicatesFor(db, personId, { minScore: hintMinScore, limit: 1 }))) ?? []
    if (!best) return
    const other = (await whileOpen(openDb, db, personSummaries(db, [best.b])))?.get(best.b)
    if (!other) return
    toast.message(t('duplicates.hint', { name: other.displayName }), {
      action: { label: t('duplicates.compare'), onClick: () => (useUiStore().mergeRequest = { a: personId, b: best.b }) },
    })
  }
  treeStore.events.on('command.executed', (event) => void hint(event))
  for (const event of dataChangeEvents) {
    treeStore.events.on(event, () => {
      if (reviewerActive() && list.value.length > 0) void loadVerdicts()
    })
  }

  // Another tree starts with an empty list.
  watch(
    () => treeStore.tree?.db,
    () => {
      list.value = []
      living.value = new Set()
      verdicts.value = new Map()
    },
  )

  return { list, busy, living, verdicts, reviewing, reviewerActive, scan, loadVerdicts, review, cancelReview }
})
