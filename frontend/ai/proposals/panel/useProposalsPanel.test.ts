import { describe, expect, it } from 'vitest'
import { composeFeatures } from '@/shell/composition'
import { proposalApplier } from '../appliers'
import './useProposalsPanel'

describe('the proposals panel', () => {
  composeFeatures()

  it('can accept every kind the features and the archive make, whichever was used first', () => {
    for (const kind of ['field', 'fact', 'duplicate', 'link', 'research', 'story', 'archive']) expect(() => proposalApplier(kind), kind).not.toThrow()
  })
})
