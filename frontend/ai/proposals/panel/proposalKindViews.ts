// How the proposals panel shows and accepts each kind of proposal. A feature adds its
// kind here; a kind without an entry gets the generic body and is accepted directly.
import { defineAsyncComponent, type Component } from 'vue'
import { archiveProposalView } from '@/archives/proposals/proposalView'
import { duplicateProposalView } from '../../duplicates/proposalView'
import { researchProposalView } from '../../research/proposalView'
import { storyProposalView } from '../../story/proposalView'
import type { AiProposalRow } from '../proposalRows'

/** Loads a body component; it gets the proposal as the prop `proposal`. */
export type ProposalBodyLoader = () => Promise<Component | { default: Component }>

export interface ProposalKindView {
  /** What the proposal would do, shown under its badges. */
  body: ProposalBodyLoader
  /** Lines after the explanation, such as the facts a verdict rests on. */
  evidenceLines?: (proposal: AiProposalRow) => string[]
  /** Takes over accepting (for instance in a dialog); true when it did. */
  acceptInstead?: (proposal: AiProposalRow) => boolean
}

const genericView: ProposalKindView = { body: () => import('./GenericProposalBody.vue') }

const kindViews: Readonly<Record<string, ProposalKindView>> = {
  duplicate: duplicateProposalView,
  link: researchProposalView,
  research: researchProposalView,
  story: storyProposalView,
  archive: archiveProposalView,
}

export function proposalKindView(kind: string): ProposalKindView {
  return Object.hasOwn(kindViews, kind) ? kindViews[kind] : genericView
}

const bodies = new Map<ProposalBodyLoader, Component>()

/** The kind's body component, loaded when first shown and made once. */
export function proposalBody(kind: string): Component {
  const { body } = proposalKindView(kind)
  let component = bodies.get(body)
  if (!component) {
    component = defineAsyncComponent(body)
    bodies.set(body, component)
  }
  return component
}
