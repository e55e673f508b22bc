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
import { whileOpen } from '@/tree/whileOpen'
import {
  columnsWith,
  defaultPersonListPrefs,
  prefsFromSetting,
  toggledSort,
  type PersonListColumnId,
  type PersonListPrefs,
} from '../personListColumns'

export const personListPageSize = 100
/** A page is read only once it has stayed on screen this long. */
export const personListPageWaitMs = 60
/** After the first rows of a new filter the count waits this long, so that typing on does not queue counts before the next rows. */
export const personListCountWaitMs = 120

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
  const inFlight = new Map<number, Promise<void>>()
  let generation = 0
  // The generation whose persons `total` counts.
  let counted = 0
  // The group's members as the reload of that generation found them.
  let scope: { generation: number; ids: string[] | undefined } = { generation: 0, ids: undefined }

  const openDb = () => treeStore.tree?.db

  /** The row shown at the index: of the current list, or kept from before until its page is read again. */
  function rowAt(index: number): PersonListRow | null {
    void version.value
    const page = Math.floor(index / personListPageSize)
    wanted.add(page)
    const cached = pages.get(page)
    if (!cached || cached.generation !== generation) void loadPage(page)
    return cached?.rows[index - page * personListPageSize] ?? null
  }

  /** True while the row at the index is one kept from before a change, not yet read again. */
  function pending(index: number): boolean {
    void version.value
    return pages.get(Math.floor(index / personListPageSize))?.generation !== generation
  }

  function resetViewport(): void {
    wanted.clear()
  }

  /** Reads a page, or joins the read of it under way; `wait` first lets a page that is only scrolled past go unread. */
  function loadPage(page: number, wait = true): Promise<void> {
    const running = inFlight.get(page)
    if (running) return running
    const asked = generation
    const reading = readPage(page, wait).finally(() => {
      inFlight.delete(page)
      // Still on screen after all this time: read again at once.
      if (asked !== generation && wanted.has(page)) void loadPage(page, false)
    })
    inFlight.set(page, reading)
    return reading
  }

  async function readPage(page: number, wait: boolean): Promise<void> {
    const db = openDb()
    if (!db) return
    const asked = generation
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
    const end = page * personListPageSize + rows.length
    // A page that ends the list tells the count, without counting; a full one shows
    // that there are at least its rows until the count arrives.
    if (rows.length < personListPageSize && (rows.length > 0 || page === 0)) {
      total.value = end
      counted = asked
    } else if (counted !== asked && total.value < end) total.value = end
    version.value++
  }

  /** Reads the page until it holds rows of this generation (a read under way may be of an earlier one). */
  async function loadFreshPage(page: number, run: number): Promise<void> {
    for (let attempt = 0; attempt < 2 && run === generation && pages.get(page)?.generation !== run; attempt++) await loadPage(page, false)
  }

  /** Reads the list again; after an edit the views read their rows again themselves and the count comes at once. */
  async function reload({ edited = false }: { edited?: boolean } = {}): Promise<void> {
    const run = ++generation
    // Rows on screen stay shown, marked pending, until fresh ones arrive; the rest go.
    for (const page of pages.keys()) if (!wanted.has(page)) pages.delete(page)
    const db = openDb()
    if (!db) {
      scope = { generation: run, ids: undefined }
      pages.clear()
      total.value = 0
      version.value++
      return
    }
    if (groupId.value === null) scope = { generation: run, ids: undefined }
    // Views ask for their rows again.
    version.value++
    if (groupId.value !== null && !(await groupStillThere(db, groupId.value))) {
      if (run === generation) await setGroup(null)
      return
    }
    const ids = groupId.value === null ? undefined : await whileOpen(openDb, db, groupMemberIds(db, groupId.value))
    if (run !== generation || (groupId.value !== null && ids === undefined)) return
    scope = { generation: run, ids }
    if (!edited) {
      // A new filter, sort or group shows its first rows before anything else is read;
      // the count follows once typing rests, unless those rows told it already.
      await loadFreshPage(wanted.size > 0 ? Math.min(...wanted) : 0, run)
      if (run !== generation || counted === run) return
      await new Promise((resolve) => setTimeout(resolve, personListCountWaitMs))
      if (run !== generation || counted === run) return
    }
    const count = await whileOpen(openDb, db, countPersons(db, filter.value, ids))
    if (run !== generation || count === undefined) return
    total.value = count
    counted = run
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

  for (const event of dataChangeEvents) treeStore.events.on(event, () => void reload({ edited: true }))

  return { total, filter, groupId, prefs, version, rowAt, pending, resetViewport, indexOf, setSort, setColumns, setDateFull, setFilter, setGroup, reload }
})
