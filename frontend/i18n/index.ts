import { createI18n } from 'vue-i18n'
import { defaultLanguage, interfaceLanguage, type SupportedLanguage } from './languages'
import { messages } from './messages'

export {
  contentLanguage,
  interfaceLanguage,
  isSupportedLanguage,
  languageNames,
  supportedLanguages,
  type SupportedLanguage,
} from './languages'
export { customFactKey, customFactLabel } from './customFacts'
export { translateOr, type Translator } from './lookup'

/**
 * The one translator of the front end. A missing key shows itself, silently;
 * plural forms and placeholders follow vue-i18n's own rules.
 */
export const i18n = createI18n({
  legacy: false,
  locale: defaultLanguage,
  fallbackLocale: { fy: ['nl'], default: ['en'] },
  messages,
  missingWarn: false,
  fallbackWarn: false,
})

/** Switches every text on screen to the language of a stored code; gives the language now in use. */
export function setInterfaceLanguage(code: string): SupportedLanguage {
  const language = interfaceLanguage(code)
  i18n.global.locale.value = language
  return language
}

