// @vitest-environment jsdom
import { mount } from '@vue/test-utils'
import { defineComponent } from 'vue'
import { describe, expect, it } from 'vitest'
import { useSuggestions, type Suggestions } from './useSuggestions'

function mounted(): Suggestions<{ id: string }> {
  let suggestions!: Suggestions<{ id: string }>
  mount(defineComponent({ setup: () => ((suggestions = useSuggestions()), () => null) }))
  return suggestions
}

const rows = (...ids: string[]) => ids.map((id) => ({ id }))

function deferred<T>() {
  let resolve!: (value: T) => void
  const promise = new Promise<T>((done) => (resolve = done))
  return { promise, resolve }
}

describe('useSuggestions', () => {
  it('applies only the latest answer, and keeps the highlight when it brings the rows already shown', async () => {
    const s = mounted()
    await s.search(async () => rows('a', 'b', 'c'))
    const older = deferred<{ id: string }[]>()
    const latest = deferred<{ id: string }[]>()
    const first = s.search(() => older.promise)
    const second = s.search(() => latest.promise)
    s.move(1, 3)
    s.move(1, 3)
    latest.resolve(rows('a', 'b', 'c'))
    await second
    expect(s.highlighted.value).toBe(2)
    older.resolve(rows('x'))
    await first
    expect(s.results.value).toEqual(rows('a', 'b', 'c'))

    await s.search(async () => rows('a', 'c'))
    expect(s.results.value).toEqual(rows('a', 'c'))
    expect(s.highlighted.value).toBe(0)
  })
})
