import { describe, expect, it } from 'vitest'
import { supportedLanguages } from './languages'
import { messages } from './messages'
import type { MessageTree } from './namespace'
import { namespaceCounts } from './namespaceCounts'

function countTexts(tree: MessageTree | string | undefined): number {
  if (tree === undefined) return 0
  if (typeof tree === 'string') return 1
  return Object.values(tree).reduce((sum, value) => sum + countTexts(value), 0)
}

describe.each(supportedLanguages)('the namespaces of %s', (language) => {
  it('hold the number of texts they are meant to', () => {
    const counted = Object.fromEntries(
      Object.keys(namespaceCounts).map((name) => [name, countTexts(messages[language][name])]),
    )
    expect(counted).toEqual(namespaceCounts)
  })
})
