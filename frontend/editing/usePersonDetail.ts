// The person card's person, read again after every change, undo, redo or hub sync.
// Only the load started last may show; switching to no person empties it at once, and
// a load of a tree that was closed meanwhile is dropped.
import { onScopeDispose, ref, shallowRef, watch, type Ref, type ShallowRef } from 'vue'
import { getPersonDetail, type PersonDetail } from '@/records/persons/queries'
import { dataChangeEvents } from '@/tree/events/treeEvents'
import { useTreeStore } from '@/tree/stores/tree'
import { whileOpen } from '@/tree/whileOpen'

export interface PersonDetailLoad {
  detail: ShallowRef<PersonDetail | null>
  loading: Ref<boolean>
  reload: () => Promise<void>
}

export function usePersonDetail(personId: Ref<string | null>): PersonDetailLoad {
  const treeStore = useTreeStore()
  const detail = shallowRef<PersonDetail | null>(null)
  const loading = ref(false)
  let latest = 0

  async function reload(): Promise<void> {
    const load = ++latest
    const db = treeStore.tree?.db
    const id = personId.value
    if (!db || !id) {
      detail.value = null
      loading.value = false
      return
    }
    loading.value = true
    const answer = await whileOpen(() => treeStore.tree?.db, db, getPersonDetail(db, id))
    if (load !== latest || answer === undefined) return
    detail.value = answer
    loading.value = false
  }

  const reloadNow = () => void reload()
  watch([personId, () => treeStore.tree?.db], reloadNow, { immediate: true })
  for (const event of dataChangeEvents) treeStore.events.on(event, reloadNow)
  onScopeDispose(() => {
    for (const event of dataChangeEvents) treeStore.events.off(event, reloadNow)
  })

  return { detail, loading, reload }
}
