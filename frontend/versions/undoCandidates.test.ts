import { describe, expect, it } from 'vitest'
import { computeLinkedStacks, type MainLineCommand } from './undoCandidates'

const me = 'account-me'

function entry(commandId: string, seq: number, extra: Partial<MainLineCommand> = {}): MainLineCommand {
  return { commandId, type: 'person.update', label: commandId, ts: '', authorId: me, undone: 0, refCommandId: null, seq, synced: false, ...extra }
}

const ids = (stacks: ReturnType<typeof computeLinkedStacks>) => [stacks.undo?.commandId ?? null, stacks.redo?.commandId ?? null]

describe('the undo and redo of a linked main line', () => {
  it('offers the newest own standing command, skipping those of others and those made before linking', () => {
    const entries = [entry('A', 1), entry('B', 2, { authorId: 'other' }), entry('C', 3, { authorId: null })]
    expect(ids(computeLinkedStacks(entries, me, new Set()))).toEqual(['A', null])
  })

  it('offers nothing without an account', () => {
    expect(ids(computeLinkedStacks([entry('A', 1)], null, new Set()))).toEqual([null, null])
  })

  it('counts a command taken back by history.undo as not standing, until a history.redo of any author', () => {
    const undone = [entry('A', 1), entry('B', 2), entry('U', 3, { type: 'history.undo', refCommandId: 'B', authorId: 'other' })]
    const stacks = computeLinkedStacks(undone, me, new Set())
    expect(ids(stacks)).toEqual(['A', 'B'])
    expect([...stacks.historyUndone]).toEqual(['B'])
    const redone = [...undone, entry('R', 4, { type: 'history.redo', refCommandId: 'B' })]
    expect(ids(computeLinkedStacks(redone, me, new Set()))).toEqual(['B', null])
  })

  it('offers for redo the oldest own command taken back by flags after the newest standing one', () => {
    const entries = [entry('A', 1), entry('B', 2, { undone: 1 }), entry('C', 3, { undone: 1 })]
    expect(ids(computeLinkedStacks(entries, me, new Set()))).toEqual(['A', 'B'])
  })

  it('no longer offers a command that a new one followed', () => {
    const entries = [entry('A', 1, { undone: 1 }), entry('D', 2)]
    expect(ids(computeLinkedStacks(entries, me, new Set()))).toEqual(['D', null])
  })

  it('leaves inert commands out, in whatever order the entries come', () => {
    const entries = [entry('B', 2), entry('A', 1)]
    expect(ids(computeLinkedStacks(entries, me, new Set(['B'])))).toEqual(['A', null])
  })
})
