// A copy of the open tree for a report, only when the user asked for one. The copy in the
// tree's backups folder holds every person unredacted, so it is removed once read.
import { bytesToBase64 } from '@/shell/platform/base64'
import { invoke, invokeBytes } from '@/shell/platform/channel'
import { useTreeStore } from '@/tree/stores/tree'

export const treeCopyLabel = 'feedback'

export async function treeCopyForReport(include: boolean): Promise<string | null> {
  const store = useTreeStore()
  const treePath = store.tree?.path
  if (!include || !treePath) return null
  try {
    const copy = await store.backup(treeCopyLabel)
    if (!copy) return null
    return bytesToBase64(await invokeBytes('read_file', { path: copy }))
  } catch {
    return null
  } finally {
    await invoke('prune_backups', { treePath, prefix: `${treeCopyLabel}-`, keep: 0 }).catch(() => undefined)
  }
}
