// The AI's answer for one batch, item by item: only items whose fragment stands in the
// note and whose value fits its field are kept; the others are counted.
import { findFragment, type FoundFragment } from './fragments'
import { noteTargetFields, personFields, religiousEventTags, type NoteTargetField, type Religion } from './noteFieldRequest'
import type { ScannedNote } from './scannedNotes'

export type RefusalReason = 'shape' | 'note' | 'field' | 'fragment' | 'value' | 'religion' | 'event' | 'target'

export interface CheckedNoteField {
  note: ScannedNote
  found: FoundFragment
  targetField: NoteTargetField
  value: string
  year?: number
  confidence: number
}

export interface CheckedAnswer {
  valid: CheckedNoteField[]
  refused: RefusalReason[]
}

const comparable = (text: string): string => text.trim().toLowerCase()

function religionId(value: string, religions: readonly Religion[]): string | null {
  const wanted = comparable(value)
  return religions.find((religion) => comparable(religion.id) === wanted || comparable(religion.name) === wanted)?.id ?? null
}

function checkItem(item: unknown, batch: readonly ScannedNote[], religions: readonly Religion[]): CheckedNoteField | RefusalReason {
  if (typeof item !== 'object' || item === null || Array.isArray(item)) return 'shape'
  const { note: number, targetField, fragment, value: given, year, confidence } = item as Record<string, unknown>
  const note = typeof number === 'number' && Number.isInteger(number) ? batch[number - 1] : undefined
  if (!note) return 'note'
  if (!noteTargetFields.includes(targetField as NoteTargetField)) return 'field'
  const field = targetField as NoteTargetField
  if (typeof fragment !== 'string' || typeof given !== 'string') return 'shape'
  const found = fragment.trim().length <= 300 ? findFragment(note.text, fragment) : null
  if (!found || found.text.length < 2) return 'fragment'
  let value = given.trim()
  if (value === '' || value.length > 200) return 'value'
  if (field === 'religion') {
    const id = religionId(value, religions)
    if (id === null) return 'religion'
    value = id
  }
  if (field === 'religiousEvent') {
    value = value.toUpperCase()
    if (!(religiousEventTags as readonly string[]).includes(value)) return 'event'
  }
  if ((personFields.includes(field) && note.personId === null) || (field === 'witness' && note.factId === null)) return 'target'
  const checked: CheckedNoteField = { note, found, targetField: field, value, confidence: typeof confidence === 'number' && Number.isFinite(confidence) ? Math.min(1, Math.max(0, confidence)) : 0 }
  if (field === 'religiousEvent' && typeof year === 'number' && Number.isInteger(year) && year >= 800 && year <= 2100) checked.year = year
  return checked
}

export function checkNoteFieldAnswer(answer: unknown, batch: readonly ScannedNote[], religions: readonly Religion[]): CheckedAnswer {
  const proposals = typeof answer === 'object' && answer !== null ? (answer as Record<string, unknown>).proposals : undefined
  if (!Array.isArray(proposals)) return { valid: [], refused: ['shape'] }
  const result: CheckedAnswer = { valid: [], refused: [] }
  for (const item of proposals) {
    const checked = checkItem(item, batch, religions)
    if (typeof checked === 'string') result.refused.push(checked)
    else result.valid.push(checked)
  }
  return result
}
