// @vitest-environment jsdom
import { flushPromises, mount } from '@vue/test-utils'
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

  const enter = () => new KeyboardEvent('keydown', { key: 'Enter', cancelable: true })

  it.each([
    ['the answer for the latest text is still on its way', true, ['c']],
    ['only an earlier search is still on its way', false, ['a', 'b']],
  ])('Enter pressed while %s chooses from the latest answer', async (_case, latestPending, chosenFrom) => {
    const s = mounted()
    await s.search(async () => rows('a', 'b'))
    const earlier = deferred<{ id: string }[]>()
    const latest = deferred<{ id: string }[]>()
    void s.search(() => earlier.promise)
    const searched = s.search(() => latest.promise)
    if (!latestPending) {
      latest.resolve(rows('a', 'b'))
      await searched
    }
    const chosen: string[][] = []
    const event = enter()
    s.keydown(event, s.results.value.length, (index) => chosen.push(s.results.value.slice(index).map((row) => row.id)))
    expect(event.defaultPrevented).toBe(true)
    expect(chosen).toEqual(latestPending ? [] : [chosenFrom])
    latest.resolve(rows('c'))
    earlier.resolve(rows('x'))
    await searched
    await flushPromises()
    expect(chosen).toEqual([chosenFrom])
  })

  it('Enter waiting for an answer chooses nothing once the field has gone', async () => {
    let suggestions!: Suggestions<{ id: string }>
    const wrapper = mount(defineComponent({ setup: () => ((suggestions = useSuggestions()), () => null) }))
    const answer = deferred<{ id: string }[]>()
    const searched = suggestions.search(() => answer.promise)
    let chosen = 0
    suggestions.keydown(enter(), 0, () => chosen++)
    wrapper.unmount()
    answer.resolve(rows('a'))
    await searched
    await flushPromises()
    expect(chosen).toBe(0)
  })
})
