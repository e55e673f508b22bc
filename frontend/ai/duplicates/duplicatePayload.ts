// What a duplicate verdict proposes: keep one person and merge the other into it, or
// mark the two as different. Payloads read back may come from older versions.
import type { Side } from '@/search/merge/mergeRules'

export const duplicateVerdicts = ['same', 'different', 'unsure'] as const

export type DuplicateVerdict = (typeof duplicateVerdicts)[number]

export type DuplicateAction = 'merge' | 'notSame'

/** The merge choices a verdict can propose; an absent choice is `keep`. */
export interface DuplicateChoices {
  sex?: Side
  primaryName?: Side
  vitals?: { birth?: Side; death?: Side }
}

export interface DuplicatePayload {
  keepId: string
  dropId: string
  verdict: DuplicateVerdict
  action: DuplicateAction
  choices?: DuplicateChoices
}

export const actionOfVerdict = (verdict: string): DuplicateAction => (verdict === 'different' ? 'notSame' : 'merge')

export function normalizeDuplicatePayload(payload: unknown): DuplicatePayload {
  const raw = (typeof payload === 'object' && payload !== null ? payload : {}) as Record<string, unknown>
  const verdict = raw.verdict as DuplicateVerdict
  const normal: DuplicatePayload = {
    keepId: raw.keepId as string,
    dropId: raw.dropId as string,
    verdict,
    action: raw.action === 'merge' || raw.action === 'notSame' ? raw.action : actionOfVerdict(verdict),
  }
  if (raw.choices !== undefined && raw.choices !== null) normal.choices = raw.choices as DuplicateChoices
  return normal
}

/** What decides whether a merge from the dialog is the proposal as it stood or an edit of it. */
function signature(payload: DuplicatePayload): string[] {
  const choices = payload.choices ?? {}
  return [
    payload.keepId,
    payload.dropId,
    payload.action,
    choices.sex ?? 'keep',
    choices.primaryName ?? 'keep',
    choices.vitals?.birth ?? 'keep',
    choices.vitals?.death ?? 'keep',
  ]
}

export function sameDuplicateDecision(a: DuplicatePayload, b: DuplicatePayload): boolean {
  const [x, y] = [signature(a), signature(b)]
  return x.every((value, index) => value === y[index])
}

/** What the kept-person choice looks at in each person. */
export interface DuplicateSideFacts {
  id: string
  factCount: number
  sexKnown: boolean
  hasBirth: boolean
  hasDeath: boolean
}

/**
 * The person with more facts is kept (the pair's first on a tie); the choices take
 * from the other what only the other knows.
 */
export function keptAndChoices(first: DuplicateSideFacts, second: DuplicateSideFacts): { keep: DuplicateSideFacts; drop: DuplicateSideFacts; choices: DuplicateChoices } {
  const [keep, drop] = second.factCount > first.factCount ? [second, first] : [first, second]
  const choices: DuplicateChoices = { primaryName: 'keep', vitals: {} }
  if (!keep.sexKnown && drop.sexKnown) choices.sex = 'drop'
  if (drop.hasBirth && !keep.hasBirth) choices.vitals!.birth = 'drop'
  if (drop.hasDeath && !keep.hasDeath) choices.vitals!.death = 'drop'
  return { keep, drop, choices }
}
