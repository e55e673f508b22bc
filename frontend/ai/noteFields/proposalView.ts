// A note-field proposal in the proposals panel: the field with its value, and the
// fragment of the note it was read from.
import type { ProposalKindView } from '../proposals/panel/proposalKindViews'
import { shownJson } from '../proposals/proposalRows'

const fragmentOf = (evidenceJson: string | null): string | null => {
  const evidence = shownJson(evidenceJson)
  const fragment = (evidence as { fragment?: unknown } | null)?.fragment
  return typeof fragment === 'string' && fragment !== '' ? fragment : null
}

export const noteFieldProposalView: ProposalKindView = {
  body: () => import('./components/NoteFieldProposalBody.vue'),
  evidenceLines: (proposal) => {
    const fragment = fragmentOf(proposal.evidence_json)
    return fragment === null ? [] : [`“${fragment}”`]
  },
}
