// Dates and times in the interface language, not the system's, where the platform can
// format them in it.

/** The interface language when the platform can format dates in it, else Dutch. */
export function dateLocale(locale: string): string {
  try {
    return Intl.DateTimeFormat.supportedLocalesOf([locale]).length > 0 ? locale : 'nl'
  } catch {
    return 'nl'
  }
}
