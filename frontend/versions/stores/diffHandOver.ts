// "Compare with now" hands a moment to the diff view: the earlier moment to compare
// from, counted so that choosing the same snapshot twice still reaches an open view.
import { defineStore } from 'pinia'
import { ref } from 'vue'

export const useDiffHandOverStore = defineStore('diffHandOver', () => {
  const diffFrom = ref<number | null>(null)
  const requests = ref(0)

  function compareWithNow(seq: number): void {
    diffFrom.value = seq
    requests.value++
  }

  return { diffFrom, requests, compareWithNow }
})
