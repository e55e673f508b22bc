// The kinds of proposals the AI features make.
import { duplicateApplier } from '../duplicates/duplicateApplier'
import { duplicateProposalView } from '../duplicates/proposalView'
import { noteFieldApplier } from '../noteFields/noteFieldApplier'
import { noteFieldProposalView } from '../noteFields/proposalView'
import { researchProposalKinds } from '../research/findResearchCandidates'
import { researchApplier } from '../research/researchApplier'
import { researchProposalView } from '../research/proposalView'
import { storyApplier } from '../story/storyApplier'
import { storyProposalView } from '../story/proposalView'
import { transcriptApplier } from '../transcribe/transcriptApplier'
import { transcriptFieldApplier } from '../transcribe/transcriptFieldApplier'
import { factApplier } from './factApplier'
import { fieldApplier } from './fieldApplier'
import type { ProposalKind } from './proposalKinds'

export const aiProposalKinds: readonly ProposalKind[] = [
  { kind: 'field', applier: fieldApplier },
  { kind: 'fact', applier: factApplier },
  { kind: 'duplicate', applier: duplicateApplier, view: duplicateProposalView },
  ...researchProposalKinds.map((kind) => ({ kind, applier: researchApplier, view: researchProposalView })),
  { kind: 'story', applier: storyApplier, view: storyProposalView },
  { kind: 'noteField', applier: noteFieldApplier, view: noteFieldProposalView },
  { kind: 'transcript', applier: transcriptApplier },
  { kind: 'transcriptField', applier: transcriptFieldApplier },
]
