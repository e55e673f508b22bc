// What the note-fields card shows: the scopes on offer, the open proposals per field at
// and above the chosen threshold, and the bulk branch while it is open.
import { computed, ref, watch } from 'vue'
import { listGroupNames } from '@/records/groups/queries'
import { framePersons } from '@/shell/contributions/framePersons'
import { useTreeQuery } from '@/shell/queries/useTreeQuery'
import type { TreeDb } from '@/tree/TreeDb'
import { useTreeStore } from '@/tree/stores/tree'
import { isBranchOpen, listBranches, type Branch } from '@/versions/branchRecord'
import { useVersionStore } from '@/versions/stores/version'
import { useNoteFieldsStore, type NoteScanScope } from '../../stores/noteFields'
import { defaultNoteFieldThreshold, noteFieldBranchName, noteFieldOverview, type NoteFieldOverview } from '../bulkAcceptNoteFields'

export const defaultPercent = Math.round(defaultNoteFieldThreshold * 100)

export interface NoteFieldsCardData {
  overview: NoteFieldOverview | null
  groups: { id: string; name: string }[]
  bulkBranch: Branch | null
}

/** A scope as the choice's value: "tree", "person" or "group:" and the group's id. */
export function scopeOf(choice: string, personId: string | null): NoteScanScope {
  if (choice === 'person' && personId) return { kind: 'person', id: personId }
  if (choice.startsWith('group:')) return { kind: 'group', id: choice.slice('group:'.length) }
  return { kind: 'tree' }
}

export async function loadNoteFieldsCard(db: Pick<TreeDb, 'query'>, threshold: number): Promise<NoteFieldsCardData> {
  const [overview, groups, branches] = await Promise.all([noteFieldOverview(db, threshold), listGroupNames(db), listBranches(db)])
  const bulkBranch = branches.find((branch) => branch.name === noteFieldBranchName && isBranchOpen(branch)) ?? null
  return { overview, groups, bulkBranch }
}

export function useNoteFieldsCard() {
  const store = useNoteFieldsStore()
  const treeStore = useTreeStore()
  const version = useVersionStore()
  const percent = ref(defaultPercent)
  const scopeChoice = ref('tree')
  const personId = computed(() => framePersons.currentId())

  const { data } = useTreeQuery((db) => loadNoteFieldsCard(db, percent.value / 100), { overview: null, groups: [], bulkBranch: null }, [
    percent,
    () => treeStore.activeBranch,
  ])

  // A choice that is no longer offered falls back to the whole tree.
  watch([personId, () => data.value.groups], ([person, groups]) => {
    const choice = scopeChoice.value
    if ((choice === 'person' && !person) || (choice.startsWith('group:') && !groups.some((group) => `group:${group.id}` === choice))) scopeChoice.value = 'tree'
  })

  const aboveThreshold = computed(() => data.value.overview?.aboveThreshold.total ?? 0)
  const canAcceptAll = computed(() => aboveThreshold.value > 0 && data.value.bulkBranch === null)

  const scan = () => store.scan(scopeOf(scopeChoice.value, personId.value))
  const acceptAll = () => store.acceptAll(percent.value / 100)

  function discardBranch(): void {
    const branch = data.value.bulkBranch
    if (branch) void version.drop(branch.id)
  }

  function mergeBranch(): void {
    version.mergeFor = data.value.bulkBranch
  }

  return { store, data, percent, scopeChoice, personId, aboveThreshold, canAcceptAll, scan, acceptAll, discardBranch, mergeBranch }
}
