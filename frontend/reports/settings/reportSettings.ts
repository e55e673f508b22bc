// The per-tree report settings: the language and look of every document and the
// privacy filter. Stored whole under the tree setting `reports`, outside the command bus.
import { defaultReportPrivacy, reportPrivacyOf, type ReportPrivacy } from '@/records/privacy'
import { getSetting, setSetting } from '@/tree/keyValues'
import type { TreeDb } from '@/tree/TreeDb'

export type NumberingStyle = 'aboville' | 'henry'

export interface ReportSettings {
  /** "nl" gives the Dutch fixed texts, anything else the English ones. */
  locale: string
  dateStyle: 'short' | 'long'
  /** "aboville", or anything else for Henry numbers. */
  numbering: string
  facts: boolean
  notes: boolean
  sources: boolean
  photos: boolean
  certainty: boolean
  index: boolean
  privacy: ReportPrivacy
  fontFamily: string
  fontSize: number
}

export const defaultReportSettings: Readonly<ReportSettings> = Object.freeze({
  locale: 'nl',
  dateStyle: 'long',
  numbering: 'aboville',
  facts: true,
  notes: true,
  sources: true,
  photos: false,
  certainty: false,
  index: true,
  privacy: { ...defaultReportPrivacy },
  fontFamily: 'Georgia, serif',
  fontSize: 11,
})

/** A stored object over the defaults: unknown top-level keys stay, values are taken as they are. */
export function reportSettingsOf(stored: unknown): ReportSettings {
  const top = typeof stored === 'object' && stored !== null && !Array.isArray(stored) ? stored : {}
  return { ...defaultReportSettings, ...top, privacy: reportPrivacyOf(stored) } as ReportSettings
}

export async function loadReportSettings(db: Pick<TreeDb, 'query'>): Promise<ReportSettings> {
  return reportSettingsOf(await getSetting(db, 'reports'))
}

export async function saveReportSettings(db: Pick<TreeDb, 'executeBatch'>, settings: ReportSettings): Promise<void> {
  await setSetting(db, 'reports', settings as unknown as Record<string, unknown>)
}

/** The Dutch text for locale "nl", the English one otherwise. */
export function inLocale(settings: Pick<ReportSettings, 'locale'>, nl: string, en: string): string {
  return settings.locale === 'nl' ? nl : en
}

/** The language dates and fact labels are written in. */
export function dateLanguage(settings: Pick<ReportSettings, 'locale'>): 'nl' | 'en' {
  return settings.locale === 'nl' ? 'nl' : 'en'
}
