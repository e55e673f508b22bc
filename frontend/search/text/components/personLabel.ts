// The name a search result shows for its person.
import type { PersonSummary } from '@/records/persons/queries/personSummaries'

/** The display name; "…" for a person not found, and a stand-in for an empty name. */
export function personLabel(summary: PersonSummary | undefined, t: (key: string) => string): string {
  if (!summary) return '…'
  if (summary.displayName) return summary.displayName
  return t(summary.shielded ? 'share.shielded' : 'person.untitled')
}
