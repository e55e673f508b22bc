// Fact names in the interface language: type names are Dutch or English,
// custom events come from the catalogue in all three languages.

import { useI18n } from 'vue-i18n'
import { contentLanguage } from '@/i18n/languages'
import { customFactLabel } from '@/i18n/customFacts'
import type { Translator } from '@/i18n/lookup'
import { factTypeLabel } from './factLabel'

export type FactLabeller = (tag: string, customType?: string | null) => string

export function interfaceFactLabel(
  translator: Translator,
  interfaceLanguage: string,
  tag: string,
  customType?: string | null,
): string {
  const custom = customType?.trim()
  if (tag !== 'EVEN' || !custom) return factTypeLabel(tag, undefined, contentLanguage(interfaceLanguage))
  return customFactLabel(translator, custom)
}

/** Must be called in a component's setup. */
export function useFactLabel(): FactLabeller {
  const composer = useI18n({ useScope: 'global' })
  return (tag, customType) => interfaceFactLabel(composer, composer.locale.value, tag, customType)
}
