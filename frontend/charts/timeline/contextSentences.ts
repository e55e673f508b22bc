// The historical events said as sentences about the person: how old they were when an
// event happened, or from what age to what age it lasted.
import { historicalEventOffsets, type HistoricalEvent } from './historicalEvents'

export interface ContextSentence {
  event: HistoricalEvent
  key: 'timeline.wasWhen' | 'timeline.wasDuring'
  params: Record<string, string | number>
}

/** The first word of the display name. */
const firstName = (displayName: string) => displayName.split(' ')[0]

/** One sentence per event the life overlaps, in the events' order; none without a birth year. */
export function contextSentences(
  birthYear: number | null,
  deathYear: number | null,
  displayName: string,
  events: readonly HistoricalEvent[],
): ContextSentence[] {
  if (birthYear === null) return []
  const name = firstName(displayName)
  return events.flatMap((event): ContextSentence[] => {
    const offsets = historicalEventOffsets(birthYear, deathYear, event)
    if (!offsets) return []
    if (offsets.atStart === offsets.atEnd || event.to === undefined) {
      return [{ event, key: 'timeline.wasWhen', params: { name, age: offsets.atStart, event: event.title, year: event.from } }]
    }
    return [{ event, key: 'timeline.wasDuring', params: { name, from: offsets.atStart, to: offsets.atEnd, event: event.title } }]
  })
}
