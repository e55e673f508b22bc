// Saving a person's ancestor booklet as the PDF file the user names.
import { toast } from 'vue-sonner'
import { fileAccess } from '@/shell/contributions/fileAccess'
import { baseName } from '@/shell/lib/pathText'
import { chooseSavePathFiltered } from '@/shell/platform/fileDialogs'
import { errorToast } from '@/shell/toasts'
import type { TreeDb } from '@/tree/TreeDb'
import type { Translate } from '../cards/cardText'
import { bookletPdf, type BookletLabels } from './bookletPdf'
import { loadBookletPages } from './loadBookletPages'

export const defaultBookletFileName = 'kwartierstaatcahier.pdf'

export function bookletLabels(title: string, t: Translate): BookletLabels {
  return {
    title,
    page: t('reports.booklet.page'),
    index: t('reports.index'),
    continues: (page) => t('reports.booklet.continues', { page }),
    from: (page) => t('reports.booklet.from', { page }),
    see: (n, page) => t('reports.booklet.see', { n, page }),
  }
}

/** Nothing happens on a cancelled dialog; a failure is shown, never thrown. */
export async function saveBooklet(db: TreeDb, personId: string, { generations, title }: { generations: number; title: string }, t: Translate): Promise<void> {
  try {
    const path = await chooseSavePathFiltered(t('reports.booklet.save'), defaultBookletFileName, [{ name: 'PDF', extensions: ['pdf'] }])
    if (!path) return
    const booklet = await loadBookletPages(db, personId, { generations, labels: { private: t('reports.booklet.private'), shielded: t('share.shielded') } })
    await fileAccess.write(path, await bookletPdf(booklet, bookletLabels(title, t)))
    toast.success(t('reports.saved', { name: baseName(path) }))
  } catch (failure) {
    errorToast(t('errors.generic', { message: failure instanceof Error ? failure.message : String(failure) }))
  }
}
