// The AI's answer on a transcript, item by item: an item is kept only when its fragment
// stands in the transcript and it names a person or event of the context; the others
// are refused with the first reason that applies.
import { findFragment, fragmentHash } from '../noteFields/fragments'
import type { TranscriptContext } from './queries/transcriptContext'
import { normalisedText, type TranscriptFieldPayload, type TranscriptTargetField } from './queries/transcriptFieldKnown'
import { parseTranscriptDate } from './transcriptDate'
import { transcriptFactTypes, transcriptTargetFields } from './transcriptFieldsRequest'

export type TranscriptRefusal = 'shape' | 'field' | 'fragment' | 'value' | 'person' | 'factType' | 'date' | 'target'

export interface TranscriptFieldEvidence {
  mediaId: string
  region: null
  noteId: string
  fragment: string
  fragmentHash: string
  span: [number, number]
}

export interface CheckedTranscriptField {
  payload: TranscriptFieldPayload
  evidence: TranscriptFieldEvidence
  confidence: number
}

export interface CheckedTranscriptItems {
  valid: CheckedTranscriptField[]
  invalid: { reason: TranscriptRefusal; item: unknown }[]
}

const maxFragment = 300
const maxValue = 200

const trimmed = (value: unknown): string => (typeof value === 'string' ? value.trim() : '')

const confidenceOf = (value: unknown): number => (typeof value === 'number' && Number.isFinite(value) ? Math.min(1, Math.max(0, value)) : 0)

/** The person, fact and fact details of an item, or why it has none. */
function targetOf(
  field: TranscriptTargetField,
  item: Record<string, unknown>,
  value: string,
  person: string | null,
  context: TranscriptContext,
): Pick<TranscriptFieldPayload, 'personId' | 'factId' | 'factType' | 'date' | 'place'> | TranscriptRefusal {
  const factId = context.fact?.id ?? null
  if (field === 'witness') {
    if (factId === null) return 'target'
    return value === '' ? 'value' : { personId: null, factId }
  }
  if (field === 'source') {
    if (value === '') return 'value'
    const personId = factId === null ? (person ?? context.persons.get('P1') ?? null) : null
    return factId === null && personId === null ? 'target' : { personId, factId }
  }
  const factType = trimmed(item.factType).toUpperCase()
  if (!(transcriptFactTypes as readonly string[]).includes(factType)) return 'factType'
  if (person === null) return 'person'
  const place = trimmed(item.place)
  if ((factType === 'OCCU' && value === '') || (factType === 'RESI' && value === '' && place === '')) return 'value'
  const date = trimmed(item.date)
  if (date !== '' && parseTranscriptDate(date) === null) return 'date'
  return { personId: person, factId: null, factType, ...(date === '' ? {} : { date }), ...(place === '' ? {} : { place: place.slice(0, maxValue) }) }
}

function checkItem(item: unknown, context: TranscriptContext): CheckedTranscriptField | TranscriptRefusal {
  if (typeof item !== 'object' || item === null || Array.isArray(item)) return 'shape'
  const fields = item as Record<string, unknown>
  if (typeof fields.fragment !== 'string') return 'shape'
  if (!(transcriptTargetFields as readonly unknown[]).includes(fields.targetField)) return 'field'
  const field = fields.targetField as TranscriptTargetField
  const found = fields.fragment.trim().length <= maxFragment ? findFragment(context.text, fields.fragment) : null
  if (!found || found.text.length < 2) return 'fragment'
  const value = trimmed(fields.value)
  if (value.length > maxValue) return 'value'
  const reference = trimmed(fields.person)
  if (reference !== '' && !context.persons.has(reference)) return 'person'
  const target = targetOf(field, fields, value, reference === '' ? null : context.persons.get(reference)!, context)
  if (typeof target === 'string') return target
  const payload: TranscriptFieldPayload = { noteId: context.noteId, mediaId: context.mediaId, targetField: field, value, ...target }
  const evidence: TranscriptFieldEvidence = {
    mediaId: context.mediaId,
    region: null,
    noteId: context.noteId,
    fragment: found.text,
    fragmentHash: fragmentHash(found.text),
    span: [found.start, found.end],
  }
  return { payload, evidence, confidence: confidenceOf(fields.confidence) }
}

export function checkTranscriptFieldItems(answer: unknown, context: TranscriptContext): CheckedTranscriptItems {
  const proposals = typeof answer === 'object' && answer !== null ? (answer as Record<string, unknown>).proposals : undefined
  if (!Array.isArray(proposals)) return { valid: [], invalid: [{ reason: 'shape', item: answer }] }
  const checked: CheckedTranscriptItems = { valid: [], invalid: [] }
  for (const item of proposals) {
    const result = checkItem(item, context)
    if (typeof result === 'string') checked.invalid.push({ reason: result, item })
    else checked.valid.push(result)
  }
  return checked
}

/** What makes two proposals the same: the fragment, the field and what they would add. */
export function transcriptFieldKey(payload: TranscriptFieldPayload, hash: string): string {
  return [payload.noteId, hash, payload.targetField, payload.factType ?? '', normalisedText(payload.value), payload.personId ?? '', payload.date ?? ''].join('|')
}
