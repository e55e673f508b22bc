// The one-line summary a closed fact row shows after its label and date.
import type { FactView } from '@/records/facts/queries'

type SummaryFields = Pick<FactView, 'description' | 'address' | 'postalCode' | 'placePath'>

/** Description, address on one line, postal code and place path: the filled ones, joined by ", ". */
export function factSummary(fact: SummaryFields): string {
  const address = (fact.address ?? '')
    .split(/\r?\n/)
    .map((line) => line.trim())
    .filter((line) => line !== '')
    .join(', ')
  return [fact.description, address, fact.postalCode, fact.placePath]
    .map((part) => part?.trim() ?? '')
    .filter((part) => part !== '')
    .join(', ')
}
