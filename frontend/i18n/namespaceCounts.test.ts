import { describe, expect, it } from 'vitest'
import { countDifferences } from './catalogueChecks'
import { messages } from './messages'
import { namespaceCounts } from './namespaceCounts'

describe('the namespaces', () => {
  it('hold the number of texts they are meant to, in every language', () => {
    expect(countDifferences(messages, namespaceCounts)).toEqual([])
  })
})
