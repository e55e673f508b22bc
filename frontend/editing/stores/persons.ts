// The person list's state: what it lists (quick filter, group, sort), how many, and the
// pages of rows read so far. Rows are read in pages of 100, only for pages that stay on
// screen for a moment, so scrolling quickly through a large tree reads little.
import { defineStore } from 'pinia'
import { ref, shallowRef, watch } from 'vue'
import { groupMemberIds, listGroupNames } from '@/records/groups/queries'
import { countPersons, listPersons, personListPosition, type PersonListRow, type PersonSortColumn } from '@/records/persons/queries'
import { dataChangeEvents } from '@/tree/events/treeEvents'
import { getSetting, setSetting } from '@/tree/keyValues'
import { useTreeStore } from '@/tree/stores/tree'
import type { TreeDb } from '@/tree/TreeDb'
import {
  columnsWith,
  defaultPersonListPrefs,
  prefsFromSetting,
  toggledSort,
  type PersonListColumnId,
  type PersonListPrefs,
} from '../personListColumns'
import { whileOpen } from './whileOpen'

export const personListPageSize = 100
/** A page is read only once it has stayed on screen this long. */
export const personListPageWaitMs = 60

interface Page {
  rows: PersonListRow[]
  generation: number
}

export const usePersonsStore = defineStore('persons', () => {
  const treeStore = useTreeStore()
  const total = ref(0)
  const filter = ref('')
  const groupId = ref<string | null>(null)
  const prefs = ref<PersonListPrefs>(defaultPersonListPrefs())
  /** Raised whenever rows or the count changed, so that views read their rows again. */
  const version = ref(0)

  const pages = new Map<number, Page>()
  const wanted = new Set<number>()
  const inFlight = new Set<number>()
  let generation = 0
  // The group's members as the reload of that generation found them.
  let scope: { generation: number; ids: string[] | undefined } = { generation: 0, ids: undefined }

  const openDb = () => treeStore.tree?.db

  function rowAt(index: number): PersonListRow | null {
    void version.value
    const page = Math.floor(index / personListPageSize)
    wanted.add(page)
    const cached = pages.get(page)
    if (!cached || cached.generation !== generation) void loadPage(page)
    return cached?.rows[index - page * personListPageSize] ?? null
  }

  function resetViewport(): void {
    wanted.clear()
  }

  /** Reads a page; `wait` first lets a page that is only scrolled past go unread. */
  async function loadPage(page: number, wait = true): Promise<void> {
    const db = openDb()
    if (!db || inFlight.has(page)) return
    inFlight.add(page)
    const asked = generation
    try {
      if (wait) await new Promise((resolve) => setTimeout(resolve, personListPageWaitMs))
      // Scrolled on meanwhile, or the group's members are still being read.
      if ((wait && !wanted.has(page)) || scope.generation !== asked || openDb() !== db) return
      const rows = await whileOpen(
        openDb,
        db,
        listPersons(db, { sort: prefs.value.sort, filter: filter.value, ids: scope.ids, offset: page * personListPageSize, limit: personListPageSize }),
      )
      if (rows === undefined || asked !== generation) return
      pages.set(page, { rows, generation: asked })
      version.value++
    } finally {
      inFlight.delete(page)
      // Still on screen after all this time: read again at once.
      if (asked !== generation && wanted.has(page)) void loadPage(page, false)
    }
  }

  async function reload({ keepPages = false }: { keepPages?: boolean } = {}): Promise<void> {
    const run = ++generation
    if (!keepPages) pages.clear()
    const db = openDb()
    if (!db) {
      scope = { generation: run, ids: undefined }
      total.value = 0
      version.value++
      return
    }
    if (groupId.value === null) scope = { generation: run, ids: undefined }
    // Views ask for their rows again: kept rows stay shown until fresh ones arrive.
    version.value++
    if (groupId.value !== null && !(await groupStillThere(db, groupId.value))) {
      if (run === generation) await setGroup(null)
      return
    }
    const ids = groupId.value === null ? undefined : await whileOpen(openDb, db, groupMemberIds(db, groupId.value))
    if (run !== generation || (groupId.value !== null && ids === undefined)) return
    scope = { generation: run, ids }
    // A new filter, sort or group shows its first rows at once: read beside the count,
    // and the count shown with them, so that the list is drawn once with both.
    const firstRows = keepPages ? undefined : loadPage(wanted.size > 0 ? Math.min(...wanted) : 0, false)
    const count = await whileOpen(openDb, db, countPersons(db, filter.value, ids))
    await firstRows
    if (run !== generation || count === undefined) return
    total.value = count
    version.value++
  }

  /** False once the chosen group was deleted (or its deletion taken in from the hub). */
  async function groupStillThere(db: TreeDb, id: string): Promise<boolean> {
    const groups = await whileOpen(openDb, db, listGroupNames(db))
    return groups === undefined || groups.some((group) => group.id === id)
  }

  async function indexOf(personId: string): Promise<number> {
    const db = openDb()
    if (!db || scope.generation !== generation) return -1
    const position = await whileOpen(openDb, db, personListPosition(db, personId, { sort: prefs.value.sort, filter: filter.value, ids: scope.ids }))
    return position ?? -1
  }

  // The choice of columns belongs to the live tree, also while an earlier moment is shown.
  async function savePrefs(): Promise<void> {
    const db = treeStore.liveDb
    if (db) await setSetting(db, 'ui.personList', { ...prefs.value, columns: [...prefs.value.columns], sort: { ...prefs.value.sort } })
  }

  function setSort(column: PersonSortColumn): Promise<void> {
    prefs.value = { ...prefs.value, sort: toggledSort(prefs.value.sort, column) }
    void reload()
    return savePrefs()
  }

  function setColumns(ids: readonly PersonListColumnId[]): Promise<void> {
    prefs.value = { ...prefs.value, columns: columnsWith(ids) }
    return savePrefs()
  }

  function setDateFull(on: boolean): Promise<void> {
    prefs.value = { ...prefs.value, dateFull: on }
    return savePrefs()
  }

  function setFilter(text: string): Promise<void> {
    filter.value = text
    return reload()
  }

  function setGroup(id: string | null): Promise<void> {
    groupId.value = id
    return reload()
  }

  async function loadPrefs(): Promise<void> {
    const db = treeStore.liveDb
    const stored = db ? await getSetting(db, 'ui.personList').catch(() => null) : null
    if (db === treeStore.liveDb) prefs.value = prefsFromSetting(stored)
  }

  watch(
    () => treeStore.tree?.db,
    async () => {
      filter.value = ''
      groupId.value = null
      prefs.value = defaultPersonListPrefs()
      total.value = 0
      const run = ++generation
      pages.clear()
      await loadPrefs()
      if (run === generation) await reload()
    },
    { immediate: true },
  )

  for (const event of dataChangeEvents) treeStore.events.on(event, () => void reload({ keepPages: true }))

  return { total, filter, groupId, prefs, version, rowAt, resetViewport, indexOf, setSort, setColumns, setDateFull, setFilter, setGroup, reload }
})
