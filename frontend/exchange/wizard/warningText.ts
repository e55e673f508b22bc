// An import warning in the interface language. The warning keeps its Dutch message for
// the stored result and the log; the wizard shows the catalogue's text of its code
// (`gedcom.warningTexts.<code>`) with the values the message names, and the message
// itself for a code the catalogue does not know.
import { formatCount } from '@/shell/lib/countFormat'
import type { ImportWarning } from '../import'

export interface WarningTranslator {
  t(key: string, values: Record<string, unknown>): string
  te(key: string): boolean
}

export function warningText(warning: ImportWarning, translator: WarningTranslator, locale: string): string {
  const key = `gedcom.warningTexts.${warning.textKey ?? warning.code}`
  if (!translator.te(key)) return warning.message
  // Counts and sizes in the language's number style; a line number is a name, not an amount.
  const values = Object.fromEntries(
    Object.entries(warning.values ?? {}).map(([name, value]) => [name, typeof value === 'number' ? formatCount(value, locale) : value]),
  )
  return translator.t(key, { line: warning.line, ...values })
}
