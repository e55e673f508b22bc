// The tree's setting for place suggestions while typing, with its defaults.
import type { SettingForms } from '@/tree/schema/keys'

export type AutocompleteSetting = SettingForms['autocomplete']

export const autocompleteMinChoices = [0, 1, 2, 3] as const

export const autocompleteDefaults: AutocompleteSetting = { places: true, minChars: 0 }

/** The stored value laid over the defaults; a part of the wrong kind keeps its default. */
export function autocompleteOf(stored: Partial<AutocompleteSetting> | null): AutocompleteSetting {
  const places = typeof stored?.places === 'boolean' ? stored.places : autocompleteDefaults.places
  const minChars = autocompleteMinChoices.find((choice) => choice === stored?.minChars) ?? autocompleteDefaults.minChars
  return { places, minChars }
}
