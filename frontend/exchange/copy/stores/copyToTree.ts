// Copying persons of a shared tree into one of the user's own trees: the dialog's
// steps, the prepared copy and the run into the chosen tree.
import { defineStore } from 'pinia'
import { computed, ref, shallowRef, watch } from 'vue'
import { isLinked, readHubMeta } from '@/hub/hubMeta'
import { i18n } from '@/i18n'
import { appVersion } from '@/shell/appVersion'
import { messageOf } from '@/shell/lib/messageOf'
import { readMeta } from '@/tree/keyValues'
import type { TreeDb } from '@/tree/TreeDb'
import { useTreeStore } from '@/tree/stores/tree'
import { ImportNotAllowedError } from '../../commit'
import { resolvePersonScope } from '../../export/personScope'
import { copyIntoTree, countMissingMedia, type CopyDone } from '../copyIntoTree'
import { copyDate, copyNoteText } from '../copyText'
import { prepareCopyToTree, type CopyPreparation } from '../prepareCopy'

export type CopyStep = 'choose' | 'preview' | 'run' | 'done'
export type CopyScope = 'person' | 'ancestors' | 'descendants'

/** Linked to a hub with a known role that is not the owner's: someone shares this tree with the user. */
async function isSharedWithUser(db: Pick<TreeDb, 'query'>): Promise<boolean> {
  if (!isLinked(await readHubMeta(db))) return false
  const role = await readMeta(db, 'hub_role')
  return role !== null && role !== '' && role !== 'owner'
}

export const useCopyToTreeStore = defineStore('copyToTree', () => {
  const { t } = i18n.global
  const treeStore = useTreeStore()

  const copyStep = ref<CopyStep>('choose')
  const copyScope = ref<CopyScope>('person')
  const copyTarget = ref('')
  const copyError = ref<string | null>(null)
  const copyBusy = ref(false)
  const copyPrep = shallowRef<CopyPreparation | null>(null)
  const copyMissingMedia = ref(0)
  const copyNote = ref('')
  const copyDone = ref<CopyDone | null>(null)
  const canCopyToTree = ref(false)

  const copyTargets = computed(() => treeStore.recent.filter((path) => path !== treeStore.tree?.path))

  watch(
    () => treeStore.liveDb,
    async (db) => {
      canCopyToTree.value = false
      if (!db) return
      try {
        const shared = await isSharedWithUser(db)
        if (treeStore.liveDb === db) canCopyToTree.value = shared
      } catch {
        // A tree that cannot say whether it is shared offers no copy.
      }
    },
    { immediate: true },
  )

  function resetCopy(): void {
    copyStep.value = 'choose'
    copyScope.value = 'person'
    copyTarget.value = ''
    copyError.value = null
    copyPrep.value = null
    copyDone.value = null
    copyMissingMedia.value = 0
    copyBusy.value = false
  }

  async function chosenIds(db: TreeDb, personId: string): Promise<string[]> {
    if (copyScope.value === 'person') return [personId]
    return (await resolvePersonScope(db, { kind: copyScope.value, personId, generations: 0 })) ?? []
  }

  async function previewCopy(personId: string): Promise<void> {
    const tree = treeStore.tree
    if (!tree) return
    copyBusy.value = true
    copyError.value = null
    try {
      const ids = await chosenIds(tree.db, personId)
      const now = new Date()
      const note = { giver: (await readMeta(tree.db, 'shared_by')) || tree.name, date: copyDate(now) }
      copyNote.value = copyNoteText(note)
      const prep = await prepareCopyToTree(tree.db, ids, { ...note, now })
      copyMissingMedia.value = await countMissingMedia(tree.path, prep.mediaFiles)
      copyPrep.value = prep
      copyStep.value = 'preview'
    } catch (failure) {
      copyError.value = t('gedcom.copy.failed', { message: messageOf(failure) })
    } finally {
      copyBusy.value = false
    }
  }

  async function runCopy(): Promise<void> {
    const prep = copyPrep.value
    const fromTree = treeStore.tree
    if (!prep || !copyTarget.value || !fromTree) return
    copyStep.value = 'run'
    copyBusy.value = true
    copyError.value = null
    try {
      copyDone.value = await copyIntoTree(prep, {
        fromTreePath: fromTree.path,
        targetPath: copyTarget.value,
        note: copyNote.value.replace(/[\r\n]+/g, ' ').trim(),
        snapshotLabel: t('gedcom.copy.title'),
        appVersion,
      })
      // The preparation holds the whole analysis of the copied persons; they are in the target now.
      copyPrep.value = null
      copyStep.value = 'done'
    } catch (failure) {
      copyError.value =
        failure instanceof ImportNotAllowedError ? t(`gedcom.linked.${failure.code}`) : t('gedcom.copy.failed', { message: messageOf(failure) })
      copyStep.value = 'preview'
    } finally {
      copyBusy.value = false
    }
  }

  return {
    copyStep,
    copyScope,
    copyTarget,
    copyError,
    copyBusy,
    copyPrep,
    copyMissingMedia,
    copyNote,
    copyDone,
    canCopyToTree,
    copyTargets,
    resetCopy,
    previewCopy,
    runCopy,
  }
})
