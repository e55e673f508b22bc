// How a record reads as genealogy: which fact it is about, who is its principal and
// who witnessed, and the Dutch texts stored with what it becomes in the tree.
import { openArchivesDomain } from '../archiveSites'
import type { ArchiveDate } from '../archiveRecord'

export type ArchiveFactType = 'BIRT' | 'BAPM' | 'DEAT' | 'BURI'

/** The record fields kept in a proposal; its persons are not kept. */
export interface ArchiveRecordSummary {
  archive: string
  holder: string
  id: string
  url: string
  type: string
  sourceType: string | null
  date: ArchiveDate | null
  place: string | null
  reference: string | null
}

// In this order: the first rule whose words occur in the event type wins.
const factTypeWords: [ArchiveFactType, string[]][] = [
  ['BIRT', ['geboorte', 'birth']],
  ['BAPM', ['doop', 'dopen', 'baptis', 'christen']],
  ['DEAT', ['overlijden', 'overleden', 'death']],
  ['BURI', ['begraf', 'burial', 'funeral']],
]

export function eventFactType(record: Pick<ArchiveRecordSummary, 'type'>): ArchiveFactType | null {
  const type = record.type.toLowerCase()
  return factTypeWords.find(([, words]) => words.some((word) => type.includes(word)))?.[0] ?? null
}

const principalRole = /^(?:kind|overledene|geborene|gedoopte|begravene|child|deceased|born|baptised|baptized|buried)(?![\p{L}\p{N}])/iu

/** The person the record is about: the child of a birth, the deceased of a death. */
export function isPrincipalRole(role: string | null): boolean {
  return principalRole.test(role?.trim() ?? '')
}

const witnessRole = /getuige|witness|peter|meter|godparent/i

export function isWitnessRole(role: string | null): boolean {
  return witnessRole.test(role ?? '')
}

const two = (value: number) => String(value).padStart(2, '0')

/** 1850, 1850-03 or 1850-03-07; empty without a date. */
export function archiveDateText(date: ArchiveDate | null): string {
  if (!date) return ''
  const parts = [String(date.year)]
  if (date.month !== undefined) {
    parts.push(two(date.month))
    if (date.day !== undefined) parts.push(two(date.day))
  }
  return parts.join('-')
}

const joinFilled = (parts: (string | null | undefined)[]) => parts.filter((part) => part).join(', ')

export function archiveSourceTitle(record: ArchiveRecordSummary): string {
  const year = record.date ? String(record.date.year) : ''
  return joinFilled([record.sourceType || record.type, record.place, year]) || 'Open Archives'
}

/** The sentence every source, citation and proposal of a record carries. */
export const archiveAttribution = `Gevonden via Open Archives (${openArchivesDomain}); het archief dat de akte bewaart bepaalt de gebruiksvoorwaarden.`

/** The date and place of the event, as a fact part explains itself. */
export function archiveEventText(record: ArchiveRecordSummary): string {
  return joinFilled([archiveDateText(record.date), record.place])
}

export function archiveCitationText(record: ArchiveRecordSummary, name: string, role: string | null): string {
  const event = joinFilled([record.type, archiveDateText(record.date), record.place])
  return `${record.holder}: ${event}. Genoemd als ${name}${role ? ` (${role})` : ''}. ${archiveAttribution}`
}
