// The card template the chart now shows, saved with a style preset; the charts fill
// this slot, and without them a preset carries no template.
import { soleSlotEntry } from '../contributions/slots'

declare module '@/shell/contributions/slots' {
  interface SlotTypes {
    /** The template id of the chart's current mode, null without one. */
    'shell.chartTemplate': () => string | null
  }
}

export function currentChartTemplate(): string | null {
  return soleSlotEntry('shell.chartTemplate')?.() ?? null
}
