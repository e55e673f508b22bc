import type { TreeDb } from '@/tree/TreeDb'

export interface TodoView {
  id: string
  personId: string | null
  text: string
  priority: number
  createdAt: string
}

/** The tasks not yet ticked off, most urgent first, then oldest first. */
export function openTodos(db: Pick<TreeDb, 'query'>): Promise<TodoView[]> {
  return db.query<TodoView & Record<string, string | number | null>>(
    'SELECT id, person_id AS personId, text, priority, created_at AS createdAt FROM todos WHERE done = 0 ORDER BY priority DESC, created_at, id',
  )
}
