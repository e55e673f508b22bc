// The search panel's text search: a search 150 ms after the last change of the text
// or a switch, at once on Enter; only the newest search's answer is shown.
import { ref, shallowRef, watch } from 'vue'
import { useTreeStore } from '@/tree/stores/tree'
import { searchText, type SearchHit } from '../queries/searchText'
import { personSummaries, type PersonSummary } from '@/records/persons/queries/personSummaries'
import { useNameVocabularyStore } from '../stores/nameVocabulary'

const typingPause = 150

export function useTextSearch() {
  const treeStore = useTreeStore()
  const nameVocabulary = useNameVocabularyStore()
  const text = ref('')
  const useThesaurus = ref(true)
  const useFuzzy = ref(false)
  const hits = shallowRef<SearchHit[]>([])
  const summaries = shallowRef(new Map<string, PersonSummary>())
  const searched = ref(false)
  let newest = 0
  let timer: ReturnType<typeof setTimeout> | undefined

  function clear(): void {
    hits.value = []
    summaries.value = new Map()
    searched.value = false
  }

  async function searchNow(): Promise<void> {
    clearTimeout(timer)
    const n = ++newest
    const db = treeStore.tree?.db
    const typed = text.value.trim()
    if (!db || typed === '') return clear()
    const found = await searchText(db, typed, { useThesaurus: useThesaurus.value, useFuzzy: useFuzzy.value, nameVocabulary: nameVocabulary.of })
    const people = await personSummaries(db, found.map((hit) => hit.personId))
    if (n !== newest) return
    hits.value = found
    summaries.value = people
    searched.value = true
  }

  watch([text, useThesaurus, useFuzzy], () => {
    clearTimeout(timer)
    timer = setTimeout(() => void searchNow(), typingPause)
  })

  // Hits of another tree, or of another moment of this one, point at records the shown one may not hold.
  watch(
    () => treeStore.tree?.db,
    () => {
      clear()
      void searchNow()
    },
  )

  const stop = () => clearTimeout(timer)

  return { text, useThesaurus, useFuzzy, hits, summaries, searched, searchNow, stop }
}
