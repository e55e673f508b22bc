// The list of the duplicates panel and the hint after a person or name was entered
// that looks like somebody already in the tree.
import { defineStore } from 'pinia'
import { ref, shallowRef, watch } from 'vue'
import { toast } from 'vue-sonner'
import { useSelectionStore } from '@/editing/stores/selection'
import { i18n } from '@/i18n'
import { personSummaries } from '@/records/persons/queries/personSummaries'
import { useUiStore } from '@/shell/stores/ui'
import { useTreeStore } from '@/tree/stores/tree'
import type { CommandEvent } from '@/versions/command'
import { defaultMinScore, findDuplicates, findDuplicatesFor } from '../findDuplicates'
import type { DuplicateCandidate } from '../scorePair'

/** The panel lists at most this many pairs, best first. */
export const listLimit = 500
/** Only a close look-alike is worth interrupting the typing for. */
export const hintMinScore = 75

const hintedCommands = new Set(['person.create', 'name.add', 'name.update'])

export const useDuplicatesStore = defineStore('duplicates', () => {
  const treeStore = useTreeStore()
  const list = shallowRef<DuplicateCandidate[]>([])
  const busy = ref(false)
  let scans = 0

  /** Scans may overlap; each sets the list, so the last to finish shows. A failure leaves the list. */
  async function scan(minScore = defaultMinScore): Promise<void> {
    const db = treeStore.tree?.db
    if (!db) return
    scans++
    busy.value = true
    try {
      list.value = await findDuplicates(db, { minScore, limit: listLimit })
    } finally {
      if (--scans === 0) busy.value = false
    }
  }

  async function hint(event: CommandEvent): Promise<void> {
    const personId = useSelectionStore().currentId
    const db = treeStore.tree?.db
    if (!hintedCommands.has(event.type) || !personId || !db) return
    const [best] = await findDuplicatesFor(db, personId, { minScore: hintMinScore, limit: 1 })
    if (!best) return
    const other = (await personSummaries(db, [best.b])).get(best.b)
    if (!other) return
    const { t } = i18n.global
    toast.message(t('duplicates.hint', { name: other.displayName }), {
      action: { label: t('duplicates.compare'), onClick: () => (useUiStore().mergeRequest = { a: personId, b: best.b }) },
    })
  }
  treeStore.events.on('command.executed', (event) => void hint(event))

  // Another tree starts with an empty list.
  watch(
    () => treeStore.tree?.db,
    () => (list.value = []),
  )

  return { list, busy, scan }
})
