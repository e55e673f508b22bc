// A research verdict in the proposals panel: the clue with the persons' names and the
// AI's verdict, and the facts it decided on after the explanation.
import type { ProposalKindView } from '../proposals/panel/proposalKindViews'
import { researchProposalOf } from './researchPanelLists'

export const researchProposalView: ProposalKindView = {
  body: () => import('./components/ResearchProposalBody.vue'),
  evidenceLines: (proposal) => researchProposalOf(proposal)?.evidence ?? [],
}
