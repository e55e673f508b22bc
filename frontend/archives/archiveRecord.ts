// A record of the archive (a deed or register entry) as the page holds it.
import type { DatePart } from '@/records/dates'

/** Month and day only when known; texts from the archive are not range-checked. */
export type ArchiveDate = DatePart

export interface ArchiveRecordPerson {
  name: string
  role: string | null
  age?: string | null
  birthPlace?: string | null
  profession?: string | null
}

export interface ArchiveRecord {
  archive: 'openarchives'
  /** Name of the archive that holds the record. */
  holder: string
  /** That archive's code at Open Archives; without it the full record cannot be loaded. */
  holderCode: string | null
  id: string
  /** The record's public page. */
  url: string
  /** Event type as the archive names it; may be empty. */
  type: string
  sourceType: string | null
  date: ArchiveDate | null
  place: string | null
  persons: ArchiveRecordPerson[]
  /** The persons' roles in the same order; an unknown role is the empty text. */
  roles: string[]
  reference: string | null
  /** True once the full record was loaded. */
  full: boolean
}

export interface ArchiveSearchResult {
  /** The number of results the archive reports. */
  total: number
  records: ArchiveRecord[]
}
