// The export dialog's choices, kept for the life of the page, and its run.
import { defineStore } from 'pinia'
import { reactive, ref } from 'vue'
import { toast } from 'vue-sonner'
import { i18n } from '@/i18n'
import { FileInParts } from '@/files/fileInParts'
import { appVersion } from '@/shell/appVersion'
import { messageOf } from '@/shell/lib/messageOf'
import { baseName, dirName, joinPath } from '@/shell/lib/pathText'
import { useUiStore } from '@/shell/stores/ui'
import { useTreeStore } from '@/tree/stores/tree'
import { chooseGedcomSavePath, copyFile } from '../../files'
import { exportGedcomInto, type ExportPrivacy } from '../exportGedcom'
import { resolvePersonScope, type PersonScope } from '../personScope'

export type ExportScopeKind = 'all' | 'ancestors' | 'descendants' | 'group'

export interface ExportChoices {
  version: '5.5.1' | '7.0'
  scope: ExportScopeKind
  groupId: string
  generations: number
  privacy: ExportPrivacy
  media: boolean
  witnessStyle: 'asso' | 'witn'
}

function scopeOf(choices: ExportChoices, personId: string | null): PersonScope {
  if (choices.scope === 'group') return { kind: 'group', groupId: choices.groupId }
  if ((choices.scope === 'ancestors' || choices.scope === 'descendants') && personId) {
    return { kind: choices.scope, personId, generations: choices.generations }
  }
  return { kind: 'all' }
}

export const useGedcomExportStore = defineStore('gedcomExport', () => {
  const exportOptions = reactive<ExportChoices>({
    version: '5.5.1',
    scope: 'all',
    groupId: '',
    generations: 0,
    privacy: 'none',
    media: true,
    witnessStyle: 'asso',
  })
  const busy = ref(false)
  const error = ref<string | null>(null)

  /** Asks where to save, writes the file and copies its media beside it; the dialog closes when done. */
  async function runExport(personId: string | null): Promise<void> {
    const tree = useTreeStore().tree
    if (!tree) return
    const { t } = i18n.global
    const path = await chooseGedcomSavePath(t('gedcom.exportTitle'), `${tree.name}.ged`)
    if (path === null) return
    busy.value = true
    error.value = null
    try {
      const personIds = await resolvePersonScope(tree.db, scopeOf(exportOptions, personId))
      const gedcomFile = await FileInParts.open(path)
      const result = await exportGedcomInto(
        tree.db,
        {
          version: exportOptions.version,
          ...(personIds === null ? {} : { personIds }),
          privacy: exportOptions.privacy,
          media: exportOptions.media,
          witnessStyle: exportOptions.witnessStyle,
          fileName: baseName(path),
          appVersion,
        },
        gedcomFile,
      ).catch(async (failure: unknown) => {
        await gedcomFile.discard()
        throw failure
      })
      await gedcomFile.close()
      const folder = dirName(path)
      for (const file of result.mediaFiles) await copyFile(joinPath(`${tree.path}/media`, file.fileName), joinPath(folder, file.path))
      toast.success(t('gedcom.exported', result.persons), { description: path })
      useUiStore().exportOpen = false
    } catch (failure) {
      error.value = messageOf(failure)
    } finally {
      busy.value = false
    }
  }

  return { exportOptions, busy, error, runExport }
})
