// The hub's screens write times in the interface language, not the system's.
import { i18n } from '@/i18n'
import { dateLocale } from '@/shell/lib/dateLocale'

export const hubTimeLocale = (): string => dateLocale(i18n.global.locale.value)
