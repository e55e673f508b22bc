// Money of AI requests as the user reads it: euro in the interface language's style.
import type { SupportedLanguage } from '@/i18n'

/** Two decimals; a fraction of a cent gets up to four, so a tiny request never shows as €0.00. */
export function formatEuro(amount: number, language: SupportedLanguage): string {
  const tiny = amount > 0 && amount < 0.01
  return new Intl.NumberFormat(language === 'en' ? 'en-GB' : 'nl-NL', {
    style: 'currency',
    currency: 'EUR',
    minimumFractionDigits: 2,
    maximumFractionDigits: tiny ? 4 : 2,
  }).format(amount)
}
