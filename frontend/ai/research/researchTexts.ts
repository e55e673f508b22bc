// How a clue reads in the interface: the description with the persons' names, and each
// signal with its relation and fact type as labels.
import type { FactLabeller } from '@/records/facts/useFactLabel'
import type { ResearchAction, ResearchDetector, ResearchSignal } from './candidate'

type Translate = (key: string, values?: Record<string, unknown>) => string

export interface DescribedClue {
  detector: ResearchDetector
  personIds: readonly string[]
  action: ResearchAction
}

/** Names the first three persons {a}, {b}, {c}; "…" for a name not yet known. */
export function describeClue(t: Translate, clue: DescribedClue, nameOf: (id: string) => string | undefined): string {
  const [a, b, c] = [0, 1, 2].map((index) => {
    const id = clue.personIds[index]
    return id === undefined ? '' : (nameOf(id) ?? '…')
  })
  const relation = clue.action.type === 'linkWitness' ? t(`research.relations.${clue.action.relation}`) : ''
  return t(`research.describe.${clue.detector}`, { a, b, c, relation })
}

export function signalText(t: Translate, factLabel: FactLabeller, signal: ResearchSignal): string {
  const params: Record<string, unknown> = { ...signal.params }
  if (typeof params.relation === 'string') params.relation = t(`research.relations.${params.relation}`)
  if (typeof params.fact === 'string') params.fact = factLabel(params.fact)
  return t(`research.signals.${signal.key}`, params)
}

export const signalLine = (t: Translate, factLabel: FactLabeller, signals: readonly ResearchSignal[]): string =>
  signals.map((signal) => signalText(t, factLabel, signal)).join(' · ')
