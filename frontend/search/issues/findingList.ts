// What the issues panel shows of the tree's findings: the filtered list, the counts
// per level and the exception behind an ignored finding.
import type { Finding, FindingLevel } from '../checks/checkModel'
import type { ValidationException } from './queries/listValidationExceptions'

export interface FindingFilter {
  level: FindingLevel | 'all'
  ruleId: string | 'all'
  showIgnored: boolean
}

export function filterFindings(findings: readonly Finding[], filter: FindingFilter): Finding[] {
  return findings.filter(
    (finding) =>
      (filter.showIgnored || !finding.ignored) &&
      (filter.level === 'all' || finding.level === filter.level) &&
      (filter.ruleId === 'all' || finding.ruleId === filter.ruleId),
  )
}

export function levelCounts(findings: readonly Finding[]): Record<FindingLevel, number> {
  const counts = { error: 0, warning: 0, info: 0 }
  for (const finding of findings) if (!finding.ignored) counts[finding.level]++
  return counts
}

/** The exception that hides the finding: on its own target, or on its person for the whole rule. */
export function exceptionOf(finding: Finding, exceptions: readonly ValidationException[]): ValidationException | undefined {
  return exceptions.find(
    (row) =>
      row.rule_id === finding.ruleId &&
      ((row.target_type === finding.targetType && row.target_id === finding.targetId) || (row.target_type === 'person' && row.target_id === finding.personId)),
  )
}
