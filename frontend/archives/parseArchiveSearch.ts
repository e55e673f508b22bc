// The search answer: one entry per person named in a record, grouped back into records.
import type { ArchiveRecord, ArchiveSearchResult } from './archiveRecord'
import { archiveRecordUrl } from './archiveRecordUrl'
import { archiveJson, archiveText, asList, asObject, maxRecordPersons, parseArchiveDate, unexpectedAnswer, type JsonObject } from './archiveValues'

/** A page holds at most 100 records; entries past this bound are a broken or hostile answer. */
export const maxSearchEntries = 2_000
/** Leading "#" marks and the blanks after them are the archive's, not the name's. */
function entryPersonName(value: unknown): string {
  return (archiveText(value) ?? '').replace(/^(?:#+\s*)+/, '').trim()
}

function firstText(values: unknown[]): string | null {
  for (const value of values) {
    const text = archiveText(value)
    if (text !== null) return text
  }
  return null
}

function newRecord(entry: JsonObject, code: string, identifier: string): ArchiveRecord {
  return {
    archive: 'openarchives',
    holder: archiveText(entry.archive) ?? archiveText(entry.archive_org) ?? (code || 'Open Archives'),
    holderCode: code || null,
    id: identifier,
    url: archiveRecordUrl(code || null, identifier, archiveText(entry.url)),
    type: archiveText(entry.eventtype) ?? archiveText(entry._eventtype) ?? '',
    sourceType: archiveText(entry.sourcetype),
    date: parseArchiveDate(entry.eventdate),
    place: firstText(asList(entry.eventplace)),
    persons: [],
    roles: [],
    reference: null,
    full: false,
  }
}

export function parseArchiveSearch(text: string): ArchiveSearchResult {
  const response = asObject(asObject(archiveJson(text))?.response)
  if (!response) throw unexpectedAnswer()
  const reported = response.number_found ?? response.number ?? 0
  const records = new Map<string, ArchiveRecord>()
  for (const item of asList(response.docs).slice(0, maxSearchEntries)) {
    const entry = asObject(item)
    const identifier = entry && archiveText(entry.identifier)
    if (!entry || !identifier) continue
    const code = archiveText(entry.archive_code) ?? ''
    const key = `${code}:${identifier}`
    let record = records.get(key)
    if (!record) records.set(key, (record = newRecord(entry, code, identifier)))
    const name = entryPersonName(entry.personname)
    if (!name || record.persons.length >= maxRecordPersons) continue
    const role = archiveText(entry.relationtype)
    record.persons.push({ name, role })
    record.roles.push(role ?? '')
  }
  const found = [...records.values()]
  // The count may come as a text of digits; anything unreadable counts the records.
  const total = typeof reported === 'number' || typeof reported === 'string' ? Number(reported) : Number.NaN
  return { total: Number.isFinite(total) && total >= 0 ? total : found.length, records: found }
}
