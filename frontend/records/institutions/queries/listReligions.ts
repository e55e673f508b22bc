import type { TreeDb } from '@/tree/TreeDb'

export interface ReligionView {
  id: string
  name: string
  parentId: string | null
  isBuiltin: boolean
}

/** Every religion by name; callers build the tree from `parentId`. */
export async function listReligions(db: Pick<TreeDb, 'query'>): Promise<ReligionView[]> {
  const rows = await db.query<{ id: string; name: string; parent_id: string | null; is_builtin: number }>(
    'SELECT id, name, parent_id, is_builtin FROM religions ORDER BY name COLLATE NOCASE, id',
  )
  return rows.map((row) => ({ id: row.id, name: row.name, parentId: row.parent_id, isBuiltin: row.is_builtin === 1 }))
}
