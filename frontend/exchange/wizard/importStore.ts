// The import wizard's state: the chosen file and its analysis, what to do with it,
// the running import and its result with the way back.
import { defineStore } from 'pinia'
import { computed, ref, shallowRef } from 'vue'
import { isLinked, readHubMeta } from '@/hub/hubMeta'
import { i18n } from '@/i18n'
import { appVersion } from '@/shell/appVersion'
import { messageOf } from '@/shell/lib/messageOf'
import { baseName } from '@/shell/lib/pathText'
import { chooseFolder } from '@/shell/platform/fileDialogs'
import { readMeta } from '@/tree/keyValues'
import { useTreeStore } from '@/tree/stores/tree'
import { createSnapshot } from '@/versions/snapshots'
import { ImportFile, type ImportAnalysis, type ImportPreview } from '../analysis'
import { assertImportAllowed, commitImport, ImportNotAllowedError, PART_MAX_ROWS, type CommitResult } from '../commit'
import { chooseImportFile } from '../files'
import { modelRowCount, type ImportModel } from '../import'
import { importFailureText } from '../importRefusal'

export type ImportStep = 'file' | 'preview' | 'options' | 'run' | 'done'
export type ImportMode = 'new' | 'merge' | 'analyse'

const TREE_NAME_EXTENSION = /\.(ged|gedcom|gdz|gramps|xml|json)$/i

/** What the last run or undo asks of the wizard's frame once it ends. */
export type WizardOutcome = 'close' | 'stay' | 'noReference'

export const useImportStore = defineStore('gedcomImport', () => {
  const { t } = i18n.global
  const treeStore = useTreeStore()
  const file = new ImportFile()

  const step = ref<ImportStep>('file')
  const path = ref<string | null>(null)
  const preview = shallowRef<ImportPreview | null>(null)
  const model = shallowRef<ImportModel | null>(null)
  const error = ref<string | null>(null)
  const busy = ref(false)
  const mode = ref<ImportMode>('new')
  const treeName = ref('')
  const treeDir = ref<string | null>(null)
  const progress = ref({ done: 0, total: 0 })
  const result = shallowRef<CommitResult | null>(null)
  const backupPath = ref<string | null>(null)
  const linked = ref(false)
  const linkedConfirmed = ref(false)

  const canMerge = computed(() => treeStore.isOpen)
  const needsLinkedConfirm = computed(() => mode.value === 'merge' && linked.value)
  /** The rows the analysis made, counted once: a run takes them out of the model. */
  const analysedRows = ref(0)
  const linkedCounts = computed(() => {
    const rows = analysedRows.value
    return {
      persons: preview.value?.counts.persons ?? 0,
      families: preview.value?.counts.families ?? 0,
      rows,
      parts: Math.max(1, Math.ceil(rows / PART_MAX_ROWS)),
    }
  })

  /**
   * Lets go of the chosen file: its unpacked package and its analysis, which for a
   * large file holds over a hundred megabytes of rows. A run under way keeps its own.
   */
  function release(): void {
    model.value = null
    file.release()
  }

  function reset(): void {
    step.value = 'file'
    path.value = null
    preview.value = null
    error.value = null
    result.value = null
    backupPath.value = null
    busy.value = false
    mode.value = treeStore.isOpen ? 'merge' : 'new'
    treeName.value = ''
    progress.value = { done: 0, total: 0 }
    analysedRows.value = 0
    linked.value = false
    linkedConfirmed.value = false
    release()
  }

  /** The chosen file analysed, its rows packed as they are made: they wait for the run, which may never come. */
  const analyse = (chosen: string): Promise<ImportAnalysis> => file.open(chosen, { now: new Date().toISOString(), packRows: true })

  async function openTreeLinked(): Promise<boolean> {
    const db = treeStore.liveDb
    return db ? isLinked(await readHubMeta(db)) : false
  }

  async function chooseFile(): Promise<void> {
    const chosen = await chooseImportFile(t('gedcom.chooseFile'))
    if (chosen === null) return
    error.value = null
    busy.value = true
    release()
    try {
      path.value = chosen
      const analysis = await analyse(chosen)
      preview.value = analysis.preview
      model.value = analysis.model
      analysedRows.value = modelRowCount(analysis.model)
      linked.value = await openTreeLinked()
      const name = baseName(chosen)
      treeName.value = TREE_NAME_EXTENSION.test(name) ? name.replace(TREE_NAME_EXTENSION, '') : name
      step.value = 'preview'
    } catch (failure) {
      release()
      error.value = importFailureText(failure, t)
    } finally {
      busy.value = false
    }
  }

  async function chooseLocation(): Promise<void> {
    const folder = await chooseFolder(t('file.chooseLocation'))
    if (folder !== null) treeDir.value = folder
  }

  function importLabel(analysed: ImportModel, format: ImportPreview['format']): string | undefined {
    if (format !== 'gramps' && format !== 'gedcomx') return undefined
    return t('gedcom.bulkLabel', { format: t(`gedcom.formats.${format}`), persons: analysed.stats.persons, families: analysed.stats.families })
  }

  /** Puts the safety copy back after a failed commit and says whether it worked. */
  async function restoreAfterFailure(failure: unknown, backup: string): Promise<string> {
    const message = messageOf(failure)
    if (await treeStore.restoreBackup(backup)) return t('gedcom.failedRestored', { message })
    return t('gedcom.failedNotRestored', { message, path: backup })
  }

  async function commit(analysed: ImportModel, shown: ImportPreview): Promise<WizardOutcome> {
    if (mode.value === 'new' && !(await treeStore.create(treeDir.value!, treeName.value.trim())))
      throw new Error(treeStore.error ?? t('gedcom.createFailed'))
    const db = treeStore.tree?.db
    const bus = treeStore.bus
    if (!db || !bus) throw new Error(t('gedcom.noTree'))
    if (mode.value === 'merge') await assertImportAllowed(db)
    const backup = await treeStore.backupBeforeImport('pre-import')
    if (!backup) throw new Error(treeStore.error ?? t('gedcom.backupFailed'))
    backupPath.value = backup
    let done: CommitResult
    try {
      await createSnapshot(db, { label: t('gedcom.snapshotLabel'), kind: 'pre_import', appVersion })
      const treePath = treeStore.tree?.path ?? null
      done = await commitImport(db, bus, analysed, {
        mode: mode.value === 'new' ? 'new' : 'merge',
        resolveMedia: (named) => file.resolveMedia(treePath, named),
        onProgress: (count, total) => (progress.value = { done: count, total }),
        label: importLabel(analysed, shown.format),
        takeRows: true,
      })
    } catch (failure) {
      backupPath.value = null
      // The rows written before the failure are gone from the model: a new run reads the file again.
      model.value = null
      throw new Error(await restoreAfterFailure(failure, backup))
    }
    result.value = done
    step.value = 'done'
    release()
    if (mode.value === 'new' && (await readMeta(db, 'reference_person_id')) === null) return 'noReference'
    return 'stay'
  }

  /** The model to commit: after a failed run, which let go of its rows, the chosen file analysed again. */
  async function modelToCommit(): Promise<ImportModel> {
    if (model.value) return model.value
    file.release()
    const analysis = await analyse(path.value!)
    model.value = analysis.model
    return analysis.model
  }

  async function run(): Promise<WizardOutcome> {
    const shown = preview.value
    if (!shown || (!model.value && !path.value)) return 'stay'
    error.value = null
    if (mode.value === 'analyse') return 'close'
    if (needsLinkedConfirm.value && !linkedConfirmed.value) return 'stay'
    step.value = 'run'
    busy.value = true
    progress.value = { done: 0, total: 0 }
    try {
      return await commit(await modelToCommit(), shown)
    } catch (failure) {
      error.value = failure instanceof ImportNotAllowedError ? t(`gedcom.linked.${failure.code}`) : messageOf(failure)
      step.value = 'options'
      return 'stay'
    } finally {
      busy.value = false
    }
  }

  /**
   * Takes the last import back. Unlinked: the safety copy is put back. Linked, the
   * import already travels to the hub, so it is undone as a new change instead.
   * Answers the text to show, or null when nothing was undone.
   */
  async function undoImport(): Promise<string | null> {
    const done = result.value
    if (!backupPath.value || !done) return null
    busy.value = true
    error.value = null
    try {
      if (!done.linked) return (await treeStore.restoreBackup(backupPath.value)) ? t('gedcom.undone') : null
      const bus = treeStore.bus
      const latest = await bus?.peekUndo()
      if (!bus || latest?.commandId !== done.commandId) {
        error.value = t('gedcom.undoLinkedMoved')
        return null
      }
      await bus.undo()
      return t('gedcom.undoneLinked')
    } catch (failure) {
      error.value = messageOf(failure)
      return null
    } finally {
      busy.value = false
    }
  }

  return {
    step,
    path,
    preview,
    error,
    busy,
    mode,
    treeName,
    treeDir,
    progress,
    result,
    backupPath,
    linked,
    linkedConfirmed,
    canMerge,
    needsLinkedConfirm,
    linkedCounts,
    reset,
    release,
    chooseFile,
    chooseLocation,
    run,
    undoImport,
  }
})
