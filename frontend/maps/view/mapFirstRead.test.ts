import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { provideFrameState, frameState } from '@/shell/contributions/frameState'
import type { TreeDb } from '@/tree/TreeDb'
import { filterFor } from './mapChoices'
import { mapPanelShown, startMapFirstRead, takeMapFirstRead } from './mapFirstRead'
import { mapViewState as state } from './mapViewState'

const loads = vi.hoisted(() => ({ places: vi.fn(), protectedIds: vi.fn() }))
vi.mock('../data/mapPlaces', () => ({ startMapPlaces: loads.places }))
vi.mock('@/records/privacy', () => ({ protectedPersonIds: loads.protectedIds }))

const treeA = { name: 'a' } as unknown as TreeDb
const treeB = { name: 'b' } as unknown as TreeDb
let shownTree: TreeDb | null = treeA
const dataListeners: (() => void)[] = []
provideFrameState(
  {
    ...frameState,
    treeDb: () => shownTree,
    onDataChange: (listener) => {
      dataListeners.push(listener)
      return () => undefined
    },
  },
  'test',
)
const keyNow = () => JSON.stringify(filterFor(state, null))

beforeEach(() => {
  setActivePinia(createPinia())
  shownTree = treeA
  state.hideLiving = true
  loads.places.mockReset().mockReturnValue({ list: Promise.resolve({ places: [], missing: [], types: [] }), persons: Promise.resolve({ persons: [], personCount: 0 }), asked: Promise.resolve() })
  loads.protectedIds.mockReset().mockResolvedValue(new Set(['p1']))
  takeMapFirstRead(null, '')
})

describe("the map panel's first read", () => {
  it.each<[string, () => TreeDb | null, () => string, boolean]>([
    ['the same tree and filter', () => treeA, keyNow, true],
    ['another tree', () => treeB, keyNow, false],
    ['no tree', () => null, keyNow, false],
    ['another filter', () => treeA, () => JSON.stringify({ ...filterFor(state, null), fromYear: 1800 }), false],
  ])('is taken by a panel of %s: %s', (_, tree, key, taken) => {
    startMapFirstRead()
    expect(takeMapFirstRead(tree(), key()) !== null).toBe(taken)
  })

  it('is taken once, with the protected persons for the panel', async () => {
    startMapFirstRead()
    const read = takeMapFirstRead(treeA, keyNow())
    expect(await read?.hidden).toEqual(new Set(['p1']))
    await read?.places.list
    expect(loads.places).toHaveBeenCalledWith(treeA, JSON.parse(keyNow()))
    expect(takeMapFirstRead(treeA, keyNow())).toBeNull()
  })

  it('is dropped when the data changes before a panel takes it', () => {
    startMapFirstRead()
    for (const listener of dataListeners) listener()
    expect(takeMapFirstRead(treeA, keyNow())).toBeNull()
  })

  it.each<[string, boolean, number]>([
    ['the living rule on asks the protected persons', true, 1],
    ['the living rule off asks none', false, 0],
  ])('%s', async (_, hideLiving, asked) => {
    state.hideLiving = hideLiving
    startMapFirstRead()
    const read = takeMapFirstRead(treeA, keyNow())
    expect(read?.hidden === null).toBe(!hideLiving)
    await read?.places.list
    expect(loads.protectedIds).toHaveBeenCalledTimes(asked)
  })

  it('is not asked while a panel is shown, and again once it has gone', () => {
    const gone = mapPanelShown()
    startMapFirstRead()
    expect(loads.places).not.toHaveBeenCalled()
    expect(takeMapFirstRead(treeA, keyNow())).toBeNull()
    gone()
    startMapFirstRead()
    expect(takeMapFirstRead(treeA, keyNow())).not.toBeNull()
  })

  it('settles the scope as the panel does: a scope of the current person without one is the whole tree', () => {
    state.scopeKind = 'person'
    startMapFirstRead()
    expect(state.scopeKind).toBe('all')
    expect(takeMapFirstRead(treeA, keyNow())).not.toBeNull()
  })

  describe('holds the workspace switch', () => {
    afterEach(() => vi.useRealTimers())
    const ended = (start: Promise<void>) => {
      let done = false
      void start.then(() => (done = true))
      return () => done
    }

    const startWith = (asked: Promise<void>) => {
      loads.places.mockReturnValue({ list: new Promise(() => undefined), persons: new Promise(() => undefined), asked })
      return ended(startMapFirstRead())
    }

    it('until the read has asked its queries, in the task after', async () => {
      vi.useFakeTimers()
      const done = startWith(Promise.resolve())
      for (let turn = 0; turn < 5; turn++) await Promise.resolve()
      expect(done()).toBe(false)
      await vi.advanceTimersByTimeAsync(0)
      expect(done()).toBe(true)
    })

    it('no longer than 150 ms while the queries are not asked', async () => {
      vi.useFakeTimers()
      const done = startWith(new Promise(() => undefined))
      await vi.advanceTimersByTimeAsync(149)
      expect(done()).toBe(false)
      await vi.advanceTimersByTimeAsync(1)
      expect(done()).toBe(true)
    })

    it('not at all when no read is asked', async () => {
      const gone = mapPanelShown()
      await startMapFirstRead()
      gone()
      expect(loads.places).not.toHaveBeenCalled()
    })
  })
})
