// Tells the user that a tree was put back as it was before an import that had been
// cut off, so that they know to run it again.
import { toast } from 'vue-sonner'
import { i18n } from '@/i18n'

export function tellImportPutBack(treeName: string, copy: string): void {
  toast.warning(i18n.global.t('file.importPutBack', { name: treeName }), { description: copy })
}
