// The open tree's reference person with its ancestors (Kekule numbers) and
// descendants, for the person card's badges, the person list's column and tints and
// the charts; the switch for the list's tints; and the kinship path a chart draws.
//
// Reading it: `kekuleOf(id)` gives the person's numbers as text ("4, 12", empty for
// none), `kekuleNumbersOf(id)` the numbers themselves (ascending, for sorting by the
// smallest), `isAncestor(id)` is true for everyone with a number (the reference person
// included), `isDescendant(id)` for every descendant. All three answer the same
// whatever `highlight` says; it only steers the list's colours.
import { defineStore } from 'pinia'
import { markRaw, ref, shallowRef, watch } from 'vue'
import { getSetting, setSetting } from '@/tree/keyValues'
import { useTreeStore } from '@/tree/stores/tree'
import type { TreeDb } from '@/tree/TreeDb'
import { whileOpen } from '@/tree/whileOpen'
import { kekuleListText } from '../kekule'
import { readKinshipChanges, updateReferenceKinship } from '../kinshipChanges'
import { commandsTouching } from '../queries/commandsTouching'
import { referenceKinship, type ReferenceKinship } from '../referenceKinship'

/** A burst of changes recomputes once, this long after the last of them. */
export const kinshipRecomputeMs = 150

// Links, sexes (which parent is the father) and the reference person; a bulk write
// such as an import is logged under `meta` too.
export const kinshipTables = ['parent_child', 'persons', 'meta']
// Beyond this many commands in one burst the log is not asked, the kinship just recomputed.
const commandsAsked = 500

export const useKinshipStore = defineStore('kinship', () => {
  const treeStore = useTreeStore()
  const kinship = shallowRef<ReferenceKinship | null>(null)
  const highlight = ref(true)
  const line = ref<string[]>([])
  let latest = 0
  let timer: ReturnType<typeof setTimeout> | undefined
  // The commands since the last recompute; null when something else changed the tree.
  let pending: string[] | null = []

  const openDb = () => treeStore.tree?.db

  /** The answer, or undefined when the tree was closed or replaced while it was read. */
  async function readOpen<T>(db: TreeDb, reading: Promise<T>): Promise<T | undefined> {
    try {
      return await whileOpen(openDb, db, reading)
    } catch (failure) {
      // The tree may be on its way out, still shown while it closes.
      if (treeStore.busy) return undefined
      throw failure
    }
  }

  async function recompute(): Promise<void> {
    clearTimeout(timer)
    pending = []
    const run = ++latest
    const db = openDb()
    const referenceId = treeStore.referenceId
    if (!db || !referenceId) {
      kinship.value = null
      return
    }
    const found = await readOpen(db, referenceKinship(db, referenceId))
    // Each set is replaced whole, never changed in place, so Vue need not watch inside it.
    if (run === latest && found !== undefined) kinship.value = markRaw(found)
  }

  /**
   * Follows the commands from what they wrote: the kinship as it stands, updated
   * below the changed links; undefined when a recompute or a newer burst took over,
   * null when the change is too broad to follow.
   */
  async function followed(db: TreeDb, commands: string[]): Promise<ReferenceKinship | null | undefined> {
    const current = kinship.value
    if (!current || current.referenceId !== treeStore.referenceId) return null
    const run = latest
    const update = async () => updateReferenceKinship(db, current, await readKinshipChanges(db, commands))
    const updated = await readOpen(db, update())
    return run === latest && pending === commands && kinship.value === current ? updated : undefined
  }

  /** Most edits touch no parent link, sex or reference person: those need no recompute; the others mostly a small one. */
  async function recomputeIfTouched(): Promise<void> {
    const db = openDb()
    const commands = pending
    if (db && commands !== null && commands.length <= commandsAsked) {
      const touched = await readOpen(db, commandsTouching(db, commands, kinshipTables))
      // A recompute or a newer burst started meanwhile takes over.
      if (touched === undefined || pending !== commands) return
      if (!touched) {
        pending = []
        return
      }
      const updated = await followed(db, commands)
      if (updated === undefined) return
      if (updated) {
        pending = []
        kinship.value = markRaw(updated)
        return
      }
    }
    await recompute()
  }

  function scheduleRecompute(commandId: string | null): void {
    if (pending !== null) pending = commandId ? [...pending, commandId] : null
    clearTimeout(timer)
    timer = setTimeout(() => void recomputeIfTouched(), kinshipRecomputeMs)
  }

  // The switch belongs to the live tree, also while an earlier moment is shown.
  async function loadHighlight(): Promise<void> {
    const db = treeStore.liveDb
    // A value that cannot be read counts as missing, as on a tree closing meanwhile.
    const stored = db ? await getSetting(db, 'ui.kinship').catch(() => null) : null
    if (db === treeStore.liveDb) highlight.value = stored !== false
  }

  async function setHighlight(value: boolean): Promise<void> {
    highlight.value = value
    const db = treeStore.liveDb
    if (db) await setSetting(db, 'ui.kinship', value)
  }

  function kekuleOf(id: string): string {
    return kekuleListText(kinship.value?.kekule.get(id))
  }

  function kekuleNumbersOf(id: string): readonly number[] {
    return kinship.value?.kekule.get(id) ?? []
  }

  function isAncestor(id: string): boolean {
    return kinship.value?.kekule.has(id) ?? false
  }

  function isDescendant(id: string): boolean {
    return kinship.value?.descendants.has(id) ?? false
  }

  watch(() => treeStore.liveDb, () => void loadHighlight(), { immediate: true })
  watch([() => treeStore.tree?.db, () => treeStore.referenceId], () => void recompute(), { immediate: true })
  for (const event of ['command.executed', 'command.undone', 'command.redone'] as const) {
    treeStore.events.on(event, ({ commandId }) => scheduleRecompute(commandId))
  }
  // A pulled hub batch arrives without commands of this page.
  treeStore.events.on('sync.applied', () => scheduleRecompute(null))

  return { kinship, highlight, line, recompute, setHighlight, kekuleOf, kekuleNumbersOf, isAncestor, isDescendant }
})
