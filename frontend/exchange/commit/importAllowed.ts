// Imports into a tree linked to a hub run only on the main line and only for the
// hub tree's owner.
import { isLinked, readHubMeta } from '@/hub/hubMeta'
import { readMeta } from '@/tree/keyValues'
import type { TreeDb } from '@/tree/TreeDb'
import { readActiveBranch } from '@/versions/activeBranch'

export type ImportRefusal = 'not_main' | 'not_owner'

export class ImportNotAllowedError extends Error {
  readonly code: ImportRefusal
  constructor(code: ImportRefusal) {
    super(code === 'not_main' ? 'in a linked tree an import only runs on the main line' : 'in a linked tree only the owner can import')
    this.name = 'ImportNotAllowedError'
    this.code = code
  }
}

export async function assertImportAllowed(db: Pick<TreeDb, 'query'>): Promise<{ linked: boolean }> {
  if (!isLinked(await readHubMeta(db))) return { linked: false }
  if ((await readActiveBranch(db)) !== 'main') throw new ImportNotAllowedError('not_main')
  if ((await readMeta(db, 'hub_role')) !== 'owner') throw new ImportNotAllowedError('not_owner')
  return { linked: true }
}
