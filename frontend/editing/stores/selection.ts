// The current person, with the way back and forward and the recently viewed persons.
import { defineStore } from 'pinia'
import { ref, watch } from 'vue'
import { useTreeStore } from '@/tree/stores/tree'

const recentKept = 50

export const useSelectionStore = defineStore('selection', () => {
  const treeStore = useTreeStore()
  const personId = ref<string | null>(null)
  const back = ref<string[]>([])
  const forward = ref<string[]>([])
  const recent = ref<string[]>([])

  function select(id: string): void {
    if (id === personId.value) return
    if (personId.value) back.value = [...back.value, personId.value]
    forward.value = []
    personId.value = id
    recent.value = [id, ...recent.value.filter((other) => other !== id)].slice(0, recentKept)
    treeStore.events.emit('selection.changed', { personId: id })
  }

  // Another tree, or a past state of this one, starts without a current person.
  watch(
    () => treeStore.tree?.db,
    () => {
      personId.value = null
      back.value = []
      forward.value = []
      recent.value = []
    },
  )

  return { personId, back, forward, recent, select }
})
