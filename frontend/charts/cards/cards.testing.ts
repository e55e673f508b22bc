// A card with a name and nothing else known, to lay the fields of a test over.
import { emptyChartCard, type ChartCard } from './cardTemplate'

export function blankCard(fields: Partial<ChartCard> = {}): ChartCard {
  return emptyChartCard('p1', { displayName: 'Jan Jansen', given: 'Jan', surname: 'Jansen', sex: 'M', ...fields })
}

/** Key and values, so a test sees which text was asked for. */
export const echoT = (key: string, values?: Record<string, unknown>) => (values ? `${key}${JSON.stringify(values)}` : key)
