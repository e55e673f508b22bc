// The store `media`: attaches files to a record of the open tree (picked, dropped or
// pasted), recording each content once and linking it again where it is already
// held, and says which media the viewer shows.
import { defineStore } from 'pinia'
import { shallowRef } from 'vue'
import { toast } from 'vue-sonner'
import { i18n } from '@/i18n'
import { addMedia, linkMedia } from '@/records/media/commands'
import { findMediaByHash, type MediaView } from '@/records/media/queries'
import { messageOf } from '@/shell/lib/messageOf'
import { errorToast } from '@/shell/toasts'
import { useTreeStore } from '@/tree/stores/tree'
import { importMediaBytes, importMediaFile, pickFiles, type MediaFile } from '../mediaFiles'

/** The record that attached files are linked to, such as {type: 'person', id}. */
export interface AttachTarget {
  type: string
  id: string
}

export interface ViewerState {
  items: readonly MediaView[]
  index: number
}

export const useMediaStore = defineStore('media', () => {
  const { t } = i18n.global
  const treeStore = useTreeStore()
  const viewer = shallowRef<ViewerState | null>(null)

  // The files of one call go one after another, so a later one finds the record an earlier one made.
  async function attachEach<F>(files: readonly F[], target: AttachTarget, store: (treePath: string, file: F) => Promise<MediaFile>): Promise<void> {
    for (const file of files) {
      const open = treeStore.tree
      if (!open) return
      let stored: MediaFile
      let existing: MediaView | null
      try {
        stored = await store(open.path, file)
        existing = await findMediaByHash(open.db, stored.hash)
      } catch (failure) {
        errorToast(t('errors.generic', { message: messageOf(failure) }))
        continue
      }
      if (existing) {
        const linked = await treeStore.execute(linkMedia, { mediaId: existing.id, targetType: target.type, targetId: target.id })
        if (linked) toast.info(t('media.duplicate', { name: stored.originalName }))
        continue
      }
      await treeStore.execute(addMedia, {
        fileName: stored.fileName,
        originalName: stored.originalName,
        mime: stored.mime,
        width: stored.width,
        height: stored.height,
        hash: stored.hash,
        link: { targetType: target.type, targetId: target.id },
      })
    }
  }

  function attach(paths: readonly string[], target: AttachTarget): Promise<void> {
    return attachEach(paths, target, importMediaFile)
  }

  function attachPasted(files: readonly File[], target: AttachTarget): Promise<void> {
    return attachEach(files, target, async (treePath, file) => {
      const name = file.name || `${t('media.pastedName')}.png`
      return importMediaBytes(treePath, name, new Uint8Array(await file.arrayBuffer()))
    })
  }

  async function pickAndAttach(target: AttachTarget): Promise<void> {
    const paths = await pickFiles(t('media.add'))
    if (paths.length > 0) await attach(paths, target)
  }

  return { viewer, attach, attachPasted, pickAndAttach }
})
