// Changing card templates without changing other charts: a preset is never edited, and an
// own template that another chart mode also uses is copied for the mode being edited.
import { cardFields, type CardField, type CardTemplate } from '../cards/cardTemplate'
import type { Translate } from '../cards/cardText'

export type TemplatePatch = Partial<Omit<CardTemplate, 'id' | 'builtin'>>

/** "t" or "r" and the time in milliseconds in base 36. */
export const newId = (prefix: 't' | 'r', now = Date.now()) => `${prefix}${now.toString(36)}`

export const minCardWidth = 120
export const maxCardWidth = 400
const fallbackWidth = 190

/** A width that is not a number, or 0, gives 190; others are kept within 120 … 400. */
export function cardWidthOf(text: string): number {
  const value = Number(text)
  if (!Number.isFinite(value) || value === 0 || text.trim() === '') return fallbackWidth
  return Math.min(maxCardWidth, Math.max(minCardWidth, Math.round(value)))
}

const standardRank = new Map<string, number>(cardFields.map((field, i) => [field, i]))

/** Standard fields in their fixed order, extra facts after them in the order they were added. */
export function toggleField(list: readonly CardField[], field: CardField): CardField[] {
  const next = list.includes(field) ? list.filter((f) => f !== field) : [...list, field]
  const rank = (f: CardField, i: number) => standardRank.get(f) ?? cardFields.length + i
  return next
    .map((f, i) => ({ f, r: rank(f, i) }))
    .sort((a, b) => a.r - b.r)
    .map(({ f }) => f)
}

function copyOf(template: CardTemplate, name: string, patch: TemplatePatch, now: number): CardTemplate {
  return { ...structuredClone(template), ...structuredClone(patch), id: newId('t', now), name, builtin: false }
}

export interface EditContext {
  template: CardTemplate
  custom: readonly CardTemplate[]
  /** The modes other than the one edited that use the template, by their names. */
  otherModes: readonly string[]
  modeName: string
  templateName: string
  t: Translate
  now?: number
}

export interface EditOutcome {
  custom: CardTemplate[]
  /** The template the edited mode uses from now on. */
  templateId: string
  /** The information to show when a copy was made. */
  notice: string | null
}

export function applyTemplatePatch(patch: TemplatePatch, context: EditContext): EditOutcome {
  const { template, custom, otherModes, modeName, templateName, t } = context
  const now = context.now ?? Date.now()
  if (template.builtin) {
    const copy = copyOf(template, t('tree.copyName', { name: templateName }), patch, now)
    return { custom: [...custom, copy], templateId: copy.id, notice: t('tree.copiedOnEdit', { name: templateName }) }
  }
  if (otherModes.length > 0) {
    const copy = copyOf(template, t('tree.modeCopyName', { name: templateName, mode: modeName }), patch, now)
    return {
      custom: [...custom, copy],
      templateId: copy.id,
      notice: t('tree.copiedForMode', { name: templateName, mode: modeName, modes: otherModes.join(', ') }),
    }
  }
  const patched = { ...template, ...structuredClone(patch) }
  return { custom: custom.map((own) => (own.id === template.id ? patched : own)), templateId: template.id, notice: null }
}

export function newTemplate(t: Translate, now = Date.now()): CardTemplate {
  return {
    id: newId('t', now),
    name: t('tree.newTemplate'),
    width: 200,
    showPhoto: false,
    levels: { far: ['name'], mid: ['name', 'born', 'died'], near: ['name', 'born', 'died', 'age'] },
    rules: [],
    builtin: false,
  }
}

export function copiedTemplate(template: CardTemplate, templateName: string, t: Translate, now = Date.now()): CardTemplate {
  return copyOf(template, t('tree.copyName', { name: templateName }), {}, now)
}
