// The thesaurus as a file the user picks: saved whole, or read and added to the tree.
import { toast } from 'vue-sonner'
import { readFileBytes, writeFileBytes } from '@/files/fileBytes'
import { i18n } from '@/i18n'
import { importThesaurus } from '@/records/thesaurus/commands'
import { exportThesaurus } from '@/records/thesaurus/queries'
import { readThesaurusFile, thesaurusFileName, thesaurusFileText, ThesaurusFileError } from '@/records/thesaurus/thesaurusFile'
import { messageOf } from '@/shell/lib/messageOf'
import { baseName } from '@/shell/lib/pathText'
import { chooseJsonFile, chooseJsonSavePath } from '@/shell/platform/fileDialogs'
import { errorToast } from '@/shell/toasts'
import { useTreeStore } from '@/tree/stores/tree'

function failed(failure: unknown): void {
  const { t } = i18n.global
  errorToast(t('errors.generic', { message: failure instanceof ThesaurusFileError ? t(failure.messageKey) : messageOf(failure) }))
}

export async function exportThesaurusFile(): Promise<void> {
  const { t } = i18n.global
  const path = await chooseJsonSavePath(t('thesaurus.export'), thesaurusFileName)
  const db = useTreeStore().tree?.db
  if (path === null || !db) return
  try {
    await writeFileBytes(path, new TextEncoder().encode(thesaurusFileText(await exportThesaurus(db))))
  } catch (failure) {
    failed(failure)
    return
  }
  toast.success(t('thesaurus.exported', { name: baseName(path) }))
}

export async function importThesaurusFile(): Promise<void> {
  const { t } = i18n.global
  const path = await chooseJsonFile(t('thesaurus.import'))
  if (path === null) return
  let data
  try {
    data = readThesaurusFile(new TextDecoder().decode(await readFileBytes(path)))
  } catch (failure) {
    failed(failure)
    return
  }
  const answer = await useTreeStore().execute(importThesaurus, { data })
  toast.success(t('thesaurus.imported', { n: answer?.result ?? 0 }))
}
