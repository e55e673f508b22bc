// A written life story in the proposals panel: the opening of the story.
import type { ProposalKindView } from '../proposals/panel/proposalKindViews'

export const storyProposalView: ProposalKindView = { body: () => import('./components/StoryProposalBody.vue') }
