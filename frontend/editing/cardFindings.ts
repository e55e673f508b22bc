// The check findings the person card shows beside the fields they concern, and the guard
// that keeps a vital date from adding errors. The checks fill this slot; without them the
// card shows no findings and guards nothing.
import type { GenDate } from '@/records/dates'
import type { Finding, VitalField } from '@/search/checks/checkModel'
import { soleSlotEntry } from '@/shell/contributions/slots'

export interface CardFindings {
  /** The current person's findings, those set aside included. */
  readonly person: readonly Finding[]
  /** The current person's findings that are not set aside. */
  readonly personCount: number
  /** The findings on one field (`birth`, `fact:<id>`, …) that are not set aside. */
  forField(field: string): Finding[]
  message(finding: Finding): string
  /** The texts of the errors the date would add to the person's check. */
  guardVital(personId: string, field: VitalField, date: GenDate): Promise<string[]>
  /** Sets the finding aside for its target and checks the person again. */
  ignore(finding: Finding): Promise<void>
}

declare module '@/shell/contributions/slots' {
  interface SlotTypes {
    /** Called in a component's setup. */
    'editing.cardFindings': () => CardFindings
  }
}

const noFindings: CardFindings = {
  person: [],
  personCount: 0,
  forField: () => [],
  message: () => '',
  guardVital: async () => [],
  ignore: async () => {},
}

/** Must be called in a component's setup. */
export function useCardFindings(): CardFindings {
  return soleSlotEntry('editing.cardFindings')?.() ?? noFindings
}
