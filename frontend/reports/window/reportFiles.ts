// What the report window's buttons write: the document as an HTML or CSV file the user
// names, and onto the clipboard in two forms.
import { toast } from 'vue-sonner'
import { fileAccess } from '@/shell/contributions/fileAccess'
import { baseName } from '@/shell/lib/pathText'
import { messageOf } from '@/shell/lib/messageOf'
import { chooseSavePathFiltered } from '@/shell/platform/fileDialogs'
import { errorToast } from '@/shell/toasts'
import type { ReportDocument } from '../document/reportDocument'
import { clipboardForms } from '../render/clipboardForms'
import { reportCsv } from '../render/reportCsv'
import { reportDocumentHtml, type PhotoUrl } from '../render/reportHtml'
import type { ReportSettings } from '../settings/reportSettings'

type Translate = (key: string, values?: Record<string, unknown>) => string

const encoder = new TextEncoder()
// Spreadsheets read a CSV file as UTF-8 only when it begins with the byte-order mark.
const byteOrderMark = '\uFEFF'

/** Nothing happens on a cancelled dialog; a failure is shown, never thrown. */
async function saveAs(t: Translate, title: string, fileName: string, extension: string, text: () => string): Promise<void> {
  try {
    const path = await chooseSavePathFiltered(title, fileName, [{ name: extension.toUpperCase(), extensions: [extension] }])
    if (!path) return
    await fileAccess.write(path, encoder.encode(text()))
    toast.success(t('reports.saved', { name: baseName(path) }))
  } catch (failure) {
    errorToast(t('errors.generic', { message: messageOf(failure) }))
  }
}

export function saveReportHtml(document: ReportDocument, settings: ReportSettings, photoUrl: PhotoUrl, t: Translate): Promise<void> {
  return saveAs(t, t('reports.saveHtml'), `${document.id}.html`, 'html', () => reportDocumentHtml(document, settings, { photoUrl }))
}

export function saveReportCsv(document: ReportDocument, t: Translate): Promise<void> {
  return saveAs(t, t('reports.saveCsv'), `${document.id}.csv`, 'csv', () => byteOrderMark + reportCsv(document))
}

/** Plain text alone where the web view offers no clipboard items. */
export async function copyReport(document: ReportDocument, t: Translate): Promise<void> {
  const forms = clipboardForms(document, { footnotes: t('reports.sources'), index: t('reports.index') })
  try {
    if (typeof ClipboardItem === 'undefined' || !navigator.clipboard.write) {
      await navigator.clipboard.writeText(forms['text/plain'])
    } else {
      const blobs = Object.fromEntries(Object.entries(forms).map(([type, text]) => [type, new Blob([text], { type })]))
      await navigator.clipboard.write([new ClipboardItem(blobs)])
    }
    toast.success(t('reports.copied'))
  } catch {
    errorToast(t('reports.copyFailed'))
  }
}
