// The kinds of proposals, each one entry: how an accept checks and applies it, and how the
// proposals panel shows it. The AI features and the rooms that make proposals of their own
// (the online archives) fill the slot from their contributions.
import { slotEntries } from '@/shell/contributions/slots'
import type { ProposalApplier } from './appliers'
import type { ProposalKindView } from './panel/proposalKindViews'

export interface ProposalKind {
  /** The `kind` of the proposal rows. */
  kind: string
  applier: ProposalApplier
  /** Without one the panel shows the generic body and accepts directly. */
  view?: ProposalKindView
}

declare module '@/shell/contributions/slots' {
  interface SlotTypes {
    'ai.proposalKinds': ProposalKind
  }
}

export function proposalKind(kind: string): ProposalKind | undefined {
  return slotEntries('ai.proposalKinds').find((entry) => entry.kind === kind)
}
