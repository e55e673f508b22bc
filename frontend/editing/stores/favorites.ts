// The tree's favourite persons, most recently added first, as the tree stores them.
import { defineStore } from 'pinia'
import { ref, watch } from 'vue'
import { toggleFavorite } from '@/records/persons/commands'
import { favoriteIds } from '@/records/persons/queries'
import { useTreeStore } from '@/tree/stores/tree'
import { whileOpen } from '@/tree/whileOpen'

export const useFavoritesStore = defineStore('favorites', () => {
  const treeStore = useTreeStore()
  const ids = ref<string[]>([])
  let latest = 0

  async function load(): Promise<void> {
    const run = ++latest
    const db = treeStore.tree?.db
    const found = db ? await whileOpen(() => treeStore.tree?.db, db, favoriteIds(db)) : []
    if (run === latest && found) ids.value = found
  }

  function isFavorite(id: string | null | undefined): boolean {
    return !!id && ids.value.includes(id)
  }

  /** True when the person became a favourite, false when taken off; undefined when the change failed. */
  async function toggle(personId: string, displayName?: string): Promise<boolean | undefined> {
    const answer = await treeStore.execute(toggleFavorite, displayName ? { personId, displayName } : { personId })
    return answer?.result
  }

  watch(() => treeStore.tree?.db, () => void load(), { immediate: true })
  // A hub change never touches the favourites, so only local changes reload them.
  for (const event of ['command.executed', 'command.undone', 'command.redone'] as const) treeStore.events.on(event, () => void load())

  return { ids, isFavorite, toggle }
})
