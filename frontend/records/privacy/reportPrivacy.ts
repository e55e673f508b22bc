// The privacy part of the tree's report settings, which holds the thresholds of the
// living test in force. Written by the report and publishing panels, outside the bus.
import { getSetting } from '@/tree/keyValues'
import type { TreeDb } from '@/tree/TreeDb'

export type ProtectedDisplay = 'label' | 'name' | 'omit'

export interface ReportPrivacy {
  enabled: boolean
  livingWithinYears: number
  deceasedWithinYears: number
  display: ProtectedDisplay
}

export const defaultReportPrivacy: Readonly<ReportPrivacy> = { enabled: true, livingWithinYears: 110, deceasedWithinYears: 0, display: 'label' }

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value)
}

/** The stored part merged field by field over the defaults; a missing or unreadable setting gives the defaults. */
export function reportPrivacyOf(reports: unknown): ReportPrivacy {
  const stored = isRecord(reports) && isRecord(reports.privacy) ? reports.privacy : {}
  const merged: Record<string, unknown> = { ...defaultReportPrivacy }
  for (const [field, value] of Object.entries(stored)) if (value !== undefined) merged[field] = value
  return merged as unknown as ReportPrivacy
}

export async function readReportPrivacy(db: Pick<TreeDb, 'query'>): Promise<ReportPrivacy> {
  return reportPrivacyOf(await getSetting(db, 'reports'))
}
