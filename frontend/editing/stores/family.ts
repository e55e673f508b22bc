// The current person's close family, loaded again whenever the person or the data changes.
import { defineStore } from 'pinia'
import { computed, shallowRef, watch } from 'vue'
import { getFamily, type FamilyView } from '@/records/family/queries'
import { dataChangeEvents } from '@/tree/events/treeEvents'
import { useTreeStore } from '@/tree/stores/tree'
import { whileOpen } from '@/tree/whileOpen'
import { relativeLists } from '../family/relatives'
import { useSelectionStore } from './selection'

export const useFamilyStore = defineStore('family', () => {
  const treeStore = useTreeStore()
  const selection = useSelectionStore()
  const family = shallowRef<FamilyView | null>(null)
  let latest = 0

  async function reload(): Promise<void> {
    const load = ++latest
    const db = treeStore.tree?.db
    const personId = selection.currentId
    if (!db || personId === null) {
      family.value = null
      return
    }
    const found = await whileOpen(() => treeStore.tree?.db, db, getFamily(db, personId))
    if (load === latest && found) family.value = found
  }

  watch([() => selection.currentId, () => treeStore.tree?.db], () => void reload(), { immediate: true })
  for (const event of dataChangeEvents) treeStore.events.on(event, () => void reload())

  const lists = computed(() => relativeLists(family.value))

  return {
    family,
    reload,
    parents: computed(() => lists.value.parents),
    fathers: computed(() => lists.value.fathers),
    mothers: computed(() => lists.value.mothers),
    partners: computed(() => lists.value.partners),
    children: computed(() => lists.value.children),
    siblings: computed(() => lists.value.siblings),
  }
})
