import type { TreeDb } from '@/tree/TreeDb'

export interface ValidationException {
  id: string
  rule_id: string
  target_type: string
  target_id: string
  reason: string | null
}

export function listValidationExceptions(db: Pick<TreeDb, 'query'>): Promise<ValidationException[]> {
  return db.query<ValidationException & Record<string, string | null>>('SELECT id, rule_id, target_type, target_id, reason FROM validation_exceptions')
}
