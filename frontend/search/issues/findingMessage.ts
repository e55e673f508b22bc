// A finding as the user reads it: its rule's message with the values filled in, vital
// and field names and fact types put into the interface language.
import { customFactKey } from '@/i18n/customFacts'
import type { Translator } from '@/i18n/lookup'
import { factTypeLabel } from '@/records/facts/factLabel'
import type { Finding } from '../checks/checkModel'

export interface MessageTranslator extends Translator {
  t(key: string, values?: Record<string, unknown>): string
}

const VITAL_NAMES = new Set(['birth', 'baptism', 'death', 'burial'])
const FIELD_NAMES = new Set(['marriage', 'divorce'])
const FACT_TAG = /^_?[A-Z]{3,5}$/

function fieldText(translator: MessageTranslator, value: unknown): unknown {
  if (typeof value !== 'string') return value
  if (VITAL_NAMES.has(value)) return translator.t(`vital.${value}`)
  if (FIELD_NAMES.has(value)) return translator.t(`validation.fields.${value}`)
  return value
}

function typeText(translator: MessageTranslator, language: string, type: string): string {
  if (FACT_TAG.test(type)) return factTypeLabel(type, null, language === 'en' ? 'en' : 'nl').toLowerCase()
  const key = customFactKey(type)
  return (translator.te(key) ? translator.t(key) : type).toLowerCase()
}

export function findingMessage(translator: MessageTranslator, language: string, finding: Finding): string {
  const values: Record<string, unknown> = { ...finding.params }
  // Ages and counts as the language writes them: "13,9" in Dutch, "13.9" in English.
  const numbers = new Intl.NumberFormat([language, 'nl'])
  for (const [key, value] of Object.entries(values)) if (typeof value === 'number') values[key] = numbers.format(value)
  for (const key of ['a', 'b', 'field']) if (key in values) values[key] = fieldText(translator, values[key])
  if (typeof values.type === 'string') values.type = typeText(translator, language, values.type)
  const key = finding.ruleId.startsWith('custom.') ? 'validation.msg.custom' : `validation.msg.${finding.ruleId}`
  return translator.t(key, values)
}
