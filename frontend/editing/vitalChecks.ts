// How the findings of the checks mark a vital card.
import type { Finding, FindingLevel } from '@/search/checks/checkModel'

/** The most severe level among the findings, or null for none. */
export function worstLevel(findings: readonly Pick<Finding, 'level'>[]): FindingLevel | null {
  for (const level of ['error', 'warning', 'info'] as const) if (findings.some((finding) => finding.level === level)) return level
  return null
}
