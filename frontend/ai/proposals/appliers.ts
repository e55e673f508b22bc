// One process-wide map from proposal kind to the pair that checks and applies it.
// Feature modules register their kind when they load.
import type { CommandTx } from '@/versions/CommandTx'
import type { AiProposalRow } from './proposalRows'

export interface ProposalApplier {
  /** Only reads: does the target still fit the payload? */
  validate(row: AiProposalRow, payload: unknown, tx: CommandTx): Promise<boolean>
  /** Writes through `tx`, running other commands' `run` where it needs them. */
  apply(row: AiProposalRow, payload: unknown, tx: CommandTx): Promise<void>
}

const appliers = new Map<string, ProposalApplier>()

/** Registering a kind again replaces its applier. */
export function registerProposalApplier(kind: string, applier: ProposalApplier): void {
  appliers.set(kind, applier)
}

export function proposalApplier(kind: string): ProposalApplier {
  const applier = appliers.get(kind)
  if (!applier) throw new Error(`no applier for AI proposals of kind "${kind}"`)
  return applier
}
