import type { TreeDb } from '@/tree/TreeDb'
import { defaultPrivacyRules, type PrivacyRules } from '../livingRule'
import { readReportPrivacy } from '../reportPrivacy'

export interface PrivacyRulesOptions {
  rules?: PrivacyRules
}

function wholeOr(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback
}

/**
 * The thresholds in force: the given rules, else those of the report settings, whether
 * or not report privacy is switched on. (The seeded `privacy_rules` setting is not read.)
 */
export async function privacyRules(db: Pick<TreeDb, 'query'>, options: PrivacyRulesOptions = {}): Promise<PrivacyRules> {
  if (options.rules) return options.rules
  const privacy = await readReportPrivacy(db)
  return {
    livingWithinYears: wholeOr(privacy.livingWithinYears, defaultPrivacyRules.livingWithinYears),
    deceasedWithinYears: wholeOr(privacy.deceasedWithinYears, defaultPrivacyRules.deceasedWithinYears),
  }
}
