// The current person, with the way back and forward and the recently viewed persons.
// Nothing here is stored: it lives as long as the open tree's handle.
import { defineStore } from 'pinia'
import { ref, shallowRef, watch } from 'vue'
import { getPersonSummaries, type PersonSummary } from '@/records/persons/queries'
import { dataChangeEvents } from '@/tree/events/treeEvents'
import { useTreeStore } from '@/tree/stores/tree'
import { whileOpen } from '@/tree/whileOpen'

const recentKept = 50

export interface SelectOptions {
  /** False to move without leaving a step on the way back. */
  history?: boolean
}

export const useSelectionStore = defineStore('selection', () => {
  const treeStore = useTreeStore()
  const currentId = ref<string | null>(null)
  const backStack = ref<string[]>([])
  const forwardStack = ref<string[]>([])
  const recent = shallowRef<PersonSummary[]>([])
  let recentIds: string[] = []
  let recentLoad = 0

  const openDb = () => treeStore.tree?.db

  function select(id: string | null, options: SelectOptions = {}): void {
    if (id === currentId.value) return
    if (options.history !== false && currentId.value !== null) {
      backStack.value = [...backStack.value, currentId.value]
      forwardStack.value = []
    }
    currentId.value = id
    if (id !== null) recentIds = [id, ...recentIds.filter((other) => other !== id)].slice(0, recentKept)
    treeStore.events.emit('selection.changed', { personId: id })
    void reloadRecent()
  }

  function goBack(): void {
    const id = backStack.value.at(-1)
    if (id === undefined) return
    backStack.value = backStack.value.slice(0, -1)
    if (currentId.value !== null) forwardStack.value = [...forwardStack.value, currentId.value]
    select(id, { history: false })
  }

  function goForward(): void {
    const id = forwardStack.value.at(-1)
    if (id === undefined) return
    forwardStack.value = forwardStack.value.slice(0, -1)
    if (currentId.value !== null) backStack.value = [...backStack.value, currentId.value]
    select(id, { history: false })
  }

  function goReference(): void {
    if (treeStore.referenceId) select(treeStore.referenceId)
  }

  async function reloadRecent(): Promise<void> {
    const load = ++recentLoad
    const db = treeStore.tree?.db
    const found = db ? await whileOpen(openDb, db, getPersonSummaries(db, recentIds)) : []
    if (load !== recentLoad || found === undefined) return
    recent.value = found
    recentIds = found.map((person) => person.id)
  }

  async function ensureValid(): Promise<void> {
    const db = treeStore.tree?.db
    const id = currentId.value
    if (!db || id === null) return
    const current = await whileOpen(openDb, db, getPersonSummaries(db, [id]))
    if (!current || current.length > 0 || currentId.value !== id) return
    const kept = await whileOpen(openDb, db, getPersonSummaries(db, [...backStack.value, ...forwardStack.value]))
    if (!kept || currentId.value !== id) return
    const existing = new Set(kept.map((person) => person.id))
    const back = backStack.value.filter((other) => existing.has(other))
    const forward = forwardStack.value.filter((other) => existing.has(other))
    const fallback = back.pop() ?? forward.pop() ?? null
    backStack.value = back
    forwardStack.value = forward
    currentId.value = null
    select(fallback, { history: false })
  }

  // Another tree, or a past state of this one, starts without a current person.
  watch(
    () => treeStore.tree?.db,
    () => {
      recentLoad++
      currentId.value = null
      backStack.value = []
      forwardStack.value = []
      recentIds = []
      recent.value = []
    },
  )

  const afterDataChange = () => {
    void ensureValid()
    void reloadRecent()
  }
  for (const event of dataChangeEvents) treeStore.events.on(event, afterDataChange)

  return { currentId, backStack, forwardStack, recent, select, goBack, goForward, goReference, ensureValid }
})
