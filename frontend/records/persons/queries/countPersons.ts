import type { TreeDb } from '@/tree/TreeDb'

/** The number of persons in the tree. */
export async function countPersons(db: TreeDb): Promise<number> {
  const [row] = await db.query<{ n: number }>('SELECT COUNT(*) AS n FROM persons')
  return row?.n ?? 0
}
