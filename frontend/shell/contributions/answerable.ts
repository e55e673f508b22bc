// A frame-side interface that one room answers: the frame reads it without knowing the
// room, and until the room has answered, the defaults stand, which match no open tree.
import { ContributionError } from './orderedRegistry'

export interface Answerable<Answers extends object> {
  /** What the frame reads: the room's answers once given, else the defaults. */
  readonly asked: Readonly<Answers>
  /** Takes a room's answers; `from` names the room in a refusal. */
  answer(answers: Answers, from: string): void
}

export function answerable<Answers extends object>(what: string, defaults: Answers): Answerable<Answers> {
  const asked = { ...defaults }
  let answeredBy: string | null = null
  return {
    asked,
    answer(answers, from) {
      if (answeredBy !== null) throw new ContributionError(`${from} answers ${what}, which ${answeredBy} already does`)
      Object.assign(asked, answers)
      answeredBy = from
    },
  }
}
