// The name vocabulary of the open tree for similar-name search: read a while after the
// tree opens, once the first views have what they show, and kept up to date from every
// change after that; another tree starts anew.
import { defineStore } from 'pinia'
import { watch } from 'vue'
import { useTreeStore } from '@/tree/stores/tree'
import type { TreeDb } from '@/tree/TreeDb'
import { NameVocabularyCache } from '../nameVocabularyCache'
import { readNameVocabulary } from '../queries/nameVocabulary'

/** How long after a tree opens its names are read without being asked for. */
export const readAheadMs = 2_000

export const useNameVocabularyStore = defineStore('nameVocabulary', () => {
  const treeStore = useTreeStore()
  const cache = new NameVocabularyCache()
  const openDb = () => treeStore.tree?.db

  for (const event of ['command.executed', 'command.undone', 'command.redone'] as const) {
    treeStore.events.on(event, ({ commandId }) => {
      const db = openDb()
      if (db) cache.changed(db, [commandId])
    })
  }
  // A pulled hub batch arrives without commands of this page.
  treeStore.events.on('sync.applied', () => {
    const db = openDb()
    if (db) cache.changed(db, null)
  })
  watch(
    openDb,
    (db) => {
      cache.forget()
      if (db) cache.readAhead(db, readAheadMs)
    },
    { immediate: true },
  )
  // Only the open tree's changes are followed: any other tree's names are read afresh.
  return { of: (db: Pick<TreeDb, 'query'>) => (db === openDb() ? cache.of(db) : readNameVocabulary(db)) }
})
