// What a proposal of kind `archive` stores, and how a stored one is read back. A stored
// or edited payload is read as untrusted: anything out of shape reads as nothing.
import type { ArchiveRecord } from '../archiveRecord'
import { asObject } from '../archiveValues'
import type { ArchiveFactType, ArchiveRecordSummary } from './recordRules'

export type ArchivePart = 'source' | 'fact' | 'witness'

export interface ArchiveProposalPayload {
  part: ArchivePart
  personId: string
  record: ArchiveRecordSummary
  /** The name under which the person is named in the record. */
  asName: string
  role: string | null
  /** Fact and witness parts. */
  factType?: ArchiveFactType
  /** Witness parts: the witness's name as in the record. */
  witness?: string
}

/** Shared by all parts of one take-over. */
export interface ArchiveEvidence {
  recordId: string
  url: string
  archive: string
  terms: string
}

export function archiveRecordSummary(record: ArchiveRecord): ArchiveRecordSummary {
  const { archive, holder, id, url, type, sourceType, date, place, reference } = record
  return { archive, holder, id, url, type, sourceType, date, place, reference }
}

const parts: readonly string[] = ['source', 'fact', 'witness']
const factTypes: readonly string[] = ['BIRT', 'BAPM', 'DEAT', 'BURI']

const text = (value: unknown): value is string => typeof value === 'string'
const textOrNull = (value: unknown): string | null => (text(value) ? value : null)
const whole = (value: unknown): value is number => Number.isInteger(value)

function readDate(value: unknown): ArchiveRecordSummary['date'] {
  const date = asObject(value)
  if (!date || !whole(date.year)) return null
  const read: NonNullable<ArchiveRecordSummary['date']> = { year: date.year }
  if (whole(date.month)) {
    read.month = date.month
    if (whole(date.day)) read.day = date.day
  }
  return read
}

function readSummary(value: unknown): ArchiveRecordSummary | null {
  const record = asObject(value)
  if (!record || !text(record.id) || !text(record.url) || !text(record.holder)) return null
  return {
    archive: text(record.archive) ? record.archive : 'openarchives',
    holder: record.holder,
    id: record.id,
    url: record.url,
    type: text(record.type) ? record.type : '',
    sourceType: textOrNull(record.sourceType),
    date: readDate(record.date),
    place: textOrNull(record.place),
    reference: textOrNull(record.reference),
  }
}

export function readArchivePayload(value: unknown): ArchiveProposalPayload | null {
  const payload = asObject(value)
  const record = readSummary(payload?.record)
  if (!payload || !record || !text(payload.part) || !parts.includes(payload.part) || !text(payload.personId)) return null
  const read: ArchiveProposalPayload = {
    part: payload.part as ArchivePart,
    personId: payload.personId,
    record,
    asName: text(payload.asName) ? payload.asName : '',
    role: textOrNull(payload.role),
  }
  if (read.part === 'source') return read
  if (!text(payload.factType) || !factTypes.includes(payload.factType)) return null
  read.factType = payload.factType as ArchiveFactType
  if (read.part === 'fact') return read
  read.witness = text(payload.witness) ? payload.witness : ''
  return read
}

/** A stored payload text; one that does not parse reads as nothing, like one out of shape. */
export function readStoredArchivePayload(json: string): ArchiveProposalPayload | null {
  try {
    return readArchivePayload(JSON.parse(json))
  } catch {
    return null
  }
}
