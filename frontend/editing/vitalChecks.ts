// What the vital cards ask of the checks: the findings on one vital event, their texts,
// and the error texts a proposed date would add to the person.
import type { GenDate } from '@/records/dates'
import type { VitalKind } from '@/records/facts/vitalTypes'

export type FindingLevel = 'error' | 'warning' | 'info'

export interface VitalFinding {
  level: FindingLevel
}

export interface VitalChecks {
  forField: (field: VitalKind) => VitalFinding[]
  message: (finding: VitalFinding) => string
  guardVital: (personId: string, kind: VitalKind, date: GenDate) => Promise<string[]>
}

/** The most severe level among the findings, or null for none. */
export function worstLevel(findings: readonly VitalFinding[]): FindingLevel | null {
  for (const level of ['error', 'warning', 'info'] as const) if (findings.some((finding) => finding.level === level)) return level
  return null
}

/** Until the checks are wired in: no findings, nothing refused. */
export function useVitalChecks(): VitalChecks {
  return { forField: () => [], message: () => '', guardVital: async () => [] }
}
