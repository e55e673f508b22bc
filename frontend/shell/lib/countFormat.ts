// Counts in the number style of the interface language ("4.683" in Dutch, "4,683" in
// English), Dutch where the platform has no style for the language.

export function formatCount(count: number, locale: string): string {
  return new Intl.NumberFormat([locale, 'nl']).format(count)
}
