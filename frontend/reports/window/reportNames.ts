// How the window and the toolbar's menu name a report: English for an English
// interface, Dutch for every other (a Frisian interface reads the Dutch names).
import type { ReportDefinition } from '../catalogue/reportRegistry'

export function reportName(definition: Pick<ReportDefinition, 'label' | 'labelEn'>, interfaceLocale: string): string {
  return interfaceLocale === 'en' ? definition.labelEn : definition.label
}

/** The ids before which the list puts its overviews caption. */
export function overviewsStart(ids: readonly string[]): string | undefined {
  return ids.find((id, at) => id.startsWith('ov') && !(ids[at - 1] ?? '').startsWith('ov'))
}
