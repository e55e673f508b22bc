export const supportedLanguages = ['nl', 'en', 'fy'] as const

export type SupportedLanguage = (typeof supportedLanguages)[number]

/** Each language's name in that language itself; these never follow the interface language. */
export const languageNames: Readonly<Record<SupportedLanguage, string>> = {
  nl: 'Nederlands',
  en: 'English',
  fy: 'Frysk',
}

export const defaultLanguage: SupportedLanguage = 'nl'

export function isSupportedLanguage(code: string): code is SupportedLanguage {
  return (supportedLanguages as readonly string[]).includes(code)
}

/** The interface language for a stored code: an unknown code (edited storage, a later version) gives Dutch. */
export function interfaceLanguage(code: string): SupportedLanguage {
  return isSupportedLanguage(code) ? code : defaultLanguage
}

/**
 * Which half of a Dutch/English pair kept in code to show. Frisian has no
 * such texts of its own and reads the Dutch ones.
 */
export function contentLanguage(code: string): 'nl' | 'en' {
  return code === 'en' ? 'en' : 'nl'
}
