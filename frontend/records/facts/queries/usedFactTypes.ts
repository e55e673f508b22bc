import type { TreeDb } from '@/tree/TreeDb'

export interface UsedFactType {
  type: string
  customType: string | null
}

/** The fact types an owner kind has used, most recently used first; each custom event name once. */
export async function usedFactTypes(db: Pick<TreeDb, 'query'>, ownerType: string): Promise<UsedFactType[]> {
  const rows = await db.query<{ type: string; custom: string | null }>(
    "SELECT type, NULLIF(TRIM(custom_type), '') AS custom FROM facts WHERE owner_type = ? " +
      "GROUP BY type, NULLIF(TRIM(custom_type), '') ORDER BY MAX(created_at) DESC, type",
    [ownerType],
  )
  return rows.map((row) => ({ type: row.type, customType: typeof row.custom === 'string' ? row.custom : null }))
}
