// The AI settings of one tree, and its own AI switch. Both are written straight to
// the `settings` table: not in the change log, not undone.
import { getSetting, setSetting } from '@/tree/keyValues'
import type { TreeDb } from '@/tree/TreeDb'
import type { RedactionMode } from '../redaction/redactor'
import { defaultModel } from './models'

export interface AiSettings {
  model: string
  /** 0: no monthly budget. */
  monthlyBudgetEur: number
  /** Requests estimated above this ask the user first. */
  confirmAboveEur: number
  redaction: RedactionMode
  /** Keep the text of every sent payload in `ai_usage`, for the user to check afterwards. */
  keepPayloads: boolean
}

export const defaultAiSettings: Readonly<AiSettings> = Object.freeze({
  model: defaultModel,
  monthlyBudgetEur: 10,
  confirmAboveEur: 1,
  redaction: 'pseudonym',
  keepPayloads: false,
})

const isAmount = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value) && value >= 0

/** Which stored values are taken; a value of another form keeps the default, so a damaged setting cannot switch redaction off or make the budget NaN. */
const validators: { [K in keyof AiSettings]: (value: unknown) => value is AiSettings[K] } = {
  model: (value): value is string => typeof value === 'string' && value.trim() !== '',
  monthlyBudgetEur: isAmount,
  confirmAboveEur: isAmount,
  redaction: (value): value is RedactionMode => value === 'pseudonym' || value === 'omit',
  keepPayloads: (value): value is boolean => typeof value === 'boolean',
}

/** The stored settings over the defaults, key by key. */
export function mergeAiSettings(stored: unknown): AiSettings {
  const settings: AiSettings = { ...defaultAiSettings }
  if (typeof stored !== 'object' || stored === null || Array.isArray(stored)) return settings
  const record = stored as Record<string, unknown>
  for (const key of Object.keys(validators) as (keyof AiSettings)[]) {
    const value = record[key]
    if (validators[key](value)) (settings as unknown as Record<string, unknown>)[key] = value
  }
  return settings
}

export async function loadAiSettings(db: Pick<TreeDb, 'query'>): Promise<AiSettings> {
  return mergeAiSettings(await getSetting(db, 'ai'))
}

export async function saveAiSettings(db: Pick<TreeDb, 'executeBatch'>, settings: AiSettings): Promise<void> {
  await setSetting(db, 'ai', { ...settings })
}

/** On only when stored as true: absent, false or unreadable all mean off. */
export async function isAiEnabledForTree(db: Pick<TreeDb, 'query'>): Promise<boolean> {
  return (await getSetting(db, 'ai.enabled')) === true
}

export async function setAiEnabledForTree(db: Pick<TreeDb, 'executeBatch'>, on: boolean): Promise<void> {
  await setSetting(db, 'ai.enabled', on)
}
