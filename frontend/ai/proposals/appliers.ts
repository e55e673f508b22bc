// The pair that checks and applies a proposal of one kind, from the kind's entry.
import type { CommandTx } from '@/versions/CommandTx'
import { proposalKind } from './proposalKinds'
import type { AiProposalRow } from './proposalRows'

export interface ProposalApplier {
  /** Only reads: does the target still fit the payload? */
  validate(row: AiProposalRow, payload: unknown, tx: CommandTx): Promise<boolean>
  /** Writes through `tx`, running other commands' `run` where it needs them. */
  apply(row: AiProposalRow, payload: unknown, tx: CommandTx): Promise<void>
}

export function proposalApplier(kind: string): ProposalApplier {
  const applier = proposalKind(kind)?.applier
  if (!applier) throw new Error(`no applier for AI proposals of kind "${kind}"`)
  return applier
}
