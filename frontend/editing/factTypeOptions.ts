// The choices of the fact-type picker: the person fact types outside the vital groups
// (the religious ones kept), the custom events the tree has used, the recently used
// ones, and a search over their labels that may offer a new custom event.
import { FACT_TYPES } from '@/records/facts/factTypes'
import type { UsedFactType } from '@/records/facts/queries'
import type { FactLabeller } from '@/records/facts/useFactLabel'
import { vitalKindOfTag } from '@/records/facts/vitalTypes'

export interface FactTypeOption {
  key: string
  type: string
  customType: string | null
  label: string
}

const recentLimit = 5
const customKey = (customType: string) => `EVEN:${customType.toLowerCase()}`

/** The table's person types that are religious or belong to no vital group, baptism first, one per label. */
export function baseFactTypeOptions(label: FactLabeller): FactTypeOption[] {
  const types = FACT_TYPES.filter((type) => type.owner === 'person' && (type.category === 'religious' || vitalKindOfTag(type.tag) === null))
  const ordered = [...types.filter((type) => type.tag === 'BAPM'), ...types.filter((type) => type.tag !== 'BAPM')]
  const seen = new Set<string>()
  const options: FactTypeOption[] = []
  for (const { tag } of ordered) {
    const text = label(tag)
    if (seen.has(text.toLowerCase())) continue
    seen.add(text.toLowerCase())
    options.push({ key: tag, type: tag, customType: null, label: text })
  }
  return options
}

export interface FactTypeChoices {
  all: FactTypeOption[]
  recent: FactTypeOption[]
}

/** Every option by label, the tree's custom events among them, and the five last used. */
export function factTypeChoices(base: readonly FactTypeOption[], used: readonly UsedFactType[], label: FactLabeller, collator: Intl.Collator): FactTypeChoices {
  const baseLabels = new Set(base.map((option) => option.label.toLowerCase()))
  const custom = new Map<string, FactTypeOption>()
  for (const { type, customType } of used) {
    if (type !== 'EVEN' || !customType) continue
    const option = { key: customKey(customType), type, customType, label: label(type, customType) }
    if (!custom.has(option.key) && !baseLabels.has(option.label.toLowerCase())) custom.set(option.key, option)
  }
  const all = [...base, ...custom.values()].sort((a, b) => collator.compare(a.label, b.label))
  const byKey = new Map(all.map((option) => [option.key, option]))
  const recent: FactTypeOption[] = []
  for (const { type, customType } of used) {
    const key = type === 'EVEN' && customType ? customKey(customType) : type
    const option = byKey.get(key)
    if (option && !recent.includes(option)) recent.push(option)
    if (recent.length === recentLimit) break
  }
  return { all, recent }
}

export interface FactTypeSearch {
  matches: FactTypeOption[]
  /** A new custom event named as typed, when no option already bears that name. */
  create: FactTypeOption | null
}

export function searchFactTypes(all: readonly FactTypeOption[], text: string, locale: string, collator: Intl.Collator): FactTypeSearch {
  const wanted = text.trim()
  const needle = wanted.toLocaleLowerCase(locale)
  const matches = all.filter((option) => option.label.toLocaleLowerCase(locale).includes(needle))
  const taken = all.some((option) => collator.compare(option.label, wanted) === 0)
  const create = wanted && !taken ? { key: customKey(wanted), type: 'EVEN', customType: wanted, label: wanted } : null
  return { matches, create }
}

export const factTypeCollator = (locale: string) => new Intl.Collator(locale, { sensitivity: 'base' })
