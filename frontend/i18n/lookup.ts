/** What a formatting function needs of the translator; components pass `useI18n()`, other code `i18n.global`. */
export interface Translator {
  t(key: string): string
  te(key: string): boolean
}

/** The text of `key`, or `raw` itself when no language of the chain has one (ids, table names, custom texts). */
export function translateOr(translator: Translator, key: string, raw: string): string {
  return translator.te(key) ? translator.t(key) : raw
}
