// How the proposals panel shows and accepts each kind of proposal, from the kind's entry;
// a kind without a view gets the generic body and is accepted directly.
import { defineAsyncComponent, type Component } from 'vue'
import { proposalKind } from '../proposalKinds'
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

export function proposalKindView(kind: string): ProposalKindView {
  return proposalKind(kind)?.view ?? genericView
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
