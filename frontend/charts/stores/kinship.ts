// The open tree's reference person with its ancestors (Kekule numbers) and
// descendants, for the person card's badges, the person list's column and tints and
// the charts; the switch for the list's tints; and the kinship path a chart draws.
//
// Reading it: `kekuleOf(id)` gives the person's numbers as text ("4, 12", empty for
// none), `isAncestor(id)` is true for everyone with a number (the reference person
// included), `isDescendant(id)` for every descendant. All three answer the same
// whatever `highlight` says; it only steers the list's colours.
import { defineStore } from 'pinia'
import { markRaw, ref, shallowRef, watch } from 'vue'
import { whileOpen } from '@/editing/stores/whileOpen'
import { dataChangeEvents } from '@/tree/events/treeEvents'
import { getSetting, setSetting } from '@/tree/keyValues'
import { useTreeStore } from '@/tree/stores/tree'
import { kekuleListText } from '../kekule'
import { referenceKinship, type ReferenceKinship } from '../referenceKinship'

/** A burst of changes recomputes once, this long after the last of them. */
export const kinshipRecomputeMs = 150

export const useKinshipStore = defineStore('kinship', () => {
  const treeStore = useTreeStore()
  const kinship = shallowRef<ReferenceKinship | null>(null)
  const highlight = ref(true)
  const line = ref<string[]>([])
  let latest = 0
  let timer: ReturnType<typeof setTimeout> | undefined

  const openDb = () => treeStore.tree?.db

  async function recompute(): Promise<void> {
    clearTimeout(timer)
    const run = ++latest
    const db = openDb()
    const referenceId = treeStore.referenceId
    if (!db || !referenceId) {
      kinship.value = null
      return
    }
    let found: ReferenceKinship | undefined
    try {
      found = await whileOpen(openDb, db, referenceKinship(db, referenceId))
    } catch (failure) {
      // A read that ran into the closing of its tree is not worth reporting.
      if (treeStore.busy) return
      throw failure
    }
    // Each set is replaced whole, never changed in place, so Vue need not watch inside it.
    if (run === latest && found !== undefined) kinship.value = markRaw(found)
  }

  function scheduleRecompute(): void {
    clearTimeout(timer)
    timer = setTimeout(() => void recompute(), kinshipRecomputeMs)
  }

  async function loadHighlight(): Promise<void> {
    const db = openDb()
    const stored = db ? await whileOpen(openDb, db, getSetting(db, 'ui.kinship')) : null
    if (db === openDb()) highlight.value = stored !== false
  }

  async function setHighlight(value: boolean): Promise<void> {
    highlight.value = value
    const db = openDb()
    if (db) await setSetting(db, 'ui.kinship', value)
  }

  function kekuleOf(id: string): string {
    return kekuleListText(kinship.value?.kekule.get(id))
  }

  function isAncestor(id: string): boolean {
    return kinship.value?.kekule.has(id) ?? false
  }

  function isDescendant(id: string): boolean {
    return kinship.value?.descendants.has(id) ?? false
  }

  watch(() => treeStore.tree?.db, () => void loadHighlight(), { immediate: true })
  watch([() => treeStore.tree?.db, () => treeStore.referenceId], () => void recompute(), { immediate: true })
  for (const event of dataChangeEvents) treeStore.events.on(event, scheduleRecompute)

  return { kinship, highlight, line, recompute, setHighlight, kekuleOf, isAncestor, isDescendant }
})
