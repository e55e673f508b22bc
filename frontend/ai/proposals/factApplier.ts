// Kind `fact`: a new fact with the arguments of `fact.create`, added after the owner's others.
import { createFact, type CreateFactArgs } from '@/records/facts/commands/createFact'
import type { ProposalApplier } from './appliers'

export const factApplier: ProposalApplier = {
  async validate(_row, payload, tx) {
    const { ownerType, ownerId } = (payload ?? {}) as Partial<CreateFactArgs>
    if (typeof ownerId !== 'string') return false
    return (await tx.get(ownerType === 'relationship' ? 'relationships' : 'persons', ownerId)) !== null
  },
  async apply(_row, payload, tx) {
    await createFact.run(payload as CreateFactArgs, tx)
  },
}
