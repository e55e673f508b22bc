// The name vocabulary of the open tree for similar-name search, dropped whenever the
// data changes or another tree opens, and read again on the next search that needs it.
import { defineStore } from 'pinia'
import { watch } from 'vue'
import { dataChangeEvents } from '@/tree/events/treeEvents'
import { useTreeStore } from '@/tree/stores/tree'
import type { TreeDb } from '@/tree/TreeDb'
import { NameVocabularyCache } from '../nameVocabularyCache'

export const useNameVocabularyStore = defineStore('nameVocabulary', () => {
  const treeStore = useTreeStore()
  const cache = new NameVocabularyCache()
  for (const event of dataChangeEvents) treeStore.events.on(event, () => cache.forget())
  watch(
    () => treeStore.tree?.db,
    () => cache.forget(),
  )
  return { of: (db: Pick<TreeDb, 'query'>) => cache.of(db) }
})
