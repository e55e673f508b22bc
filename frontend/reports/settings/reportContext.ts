// What every report build receives.
import type { TreeDb } from '@/tree/TreeDb'
import type { ReportSettings } from './reportSettings'

export interface ReportParams {
  generations?: number
  ancestorId?: string
  surname?: string
  relationshipId?: string
}

export interface ReportContext {
  /** Builds only read. */
  db: Pick<TreeDb, 'query'> & Partial<Pick<TreeDb, 'queryRows'>>
  /** Already merged over the defaults. */
  settings: ReportSettings
  /** The living test counts years from its UTC year. */
  now: Date
  personId: string | null
  params: ReportParams
}
