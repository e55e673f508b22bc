// Conditions that decide whether a tour part is offered, answered by the room that knows
// (the AI room says whether AI is on for the open tree). An unanswered condition fails.
import { slotEntries } from '@/shell/contributions/slots'

/** The conditions a part can name; `aiActive`: AI switched on and allowed for the open tree. */
export type TourConditionName = 'aiActive'

export interface TourCondition {
  name: TourConditionName
  holds: () => boolean
}

declare module '@/shell/contributions/slots' {
  interface SlotTypes {
    'tour.conditions': TourCondition
  }
}

export function conditionHolds(name: TourConditionName): boolean {
  return slotEntries('tour.conditions').some((condition) => condition.name === name && condition.holds())
}
