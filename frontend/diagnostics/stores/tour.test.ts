import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { nextTick, ref } from 'vue'
import { clearSlot, fillSlot } from '@/shell/contributions/slots'
import { tourParts } from '../tour/tourParts'
import { tourStateKey } from '../tour/tourState'
import { completeTour, useTourStore } from './tour'

const treeOpen = ref(true)
vi.mock('@/shell/contributions/frameState', () => ({ frameState: { treeOpen: () => treeOpen.value } }))
const panels = vi.hoisted(() => ({ opened: [] as string[], closed: 0 }))
vi.mock('@/shell/workspace/tourPanels', () => ({
  openPanelForTour: async (id: string) => void panels.opened.push(id),
  closeTourPanels: () => void panels.closed++,
}))

let storage: Map<string, string>
let aiActive: boolean
beforeEach(() => {
  storage = new Map()
  vi.stubGlobal('localStorage', { getItem: (key: string) => storage.get(key) ?? null, setItem: (key: string, value: string) => storage.set(key, value) })
  setActivePinia(createPinia())
  treeOpen.value = true
  panels.opened = []
  panels.closed = 0
  aiActive = true
  clearSlot('tour.conditions')
  fillSlot('tour.conditions', [{ name: 'aiActive', holds: () => aiActive }], 'ai')
})

const stored = () => JSON.parse(storage.get(tourStateKey) ?? 'null')
const stepCount = (ids: string[]) => tourParts.filter((part) => ids.includes(part.id)).reduce((sum, part) => sum + part.steps.length, 0)

/** Presses next until the tour stands in the part, or has ended. */
function nextUntil(tour: ReturnType<typeof useTourStore>, partId: string): void {
  while (tour.current && tour.current.part !== partId) tour.next()
}

describe('the tour store', () => {
  it('holds fourteen parts of 54 steps, the AI part only while AI is on', () => {
    const tour = useTourStore()
    expect(tourParts).toHaveLength(14)
    expect(stepCount(tourParts.map((part) => part.id))).toBe(54)
    tour.start()
    expect(tour.total).toBe(54)
    expect(tour.current).toEqual({ part: 'welcome', step: 'intro' })
    aiActive = false
    setActivePinia(createPinia())
    const withoutAi = useTourStore()
    expect(withoutAi.parts.map((part) => part.id)).not.toContain('ai')
    withoutAi.start()
    expect(withoutAi.total).toBe(52)
    withoutAi.start('ai')
    expect(withoutAi.run?.id).toBe(completeTour)
  })

  it.each([
    ['an unknown part', 'nonsense'],
    ['the AI part without AI', 'ai'],
  ])('starting %s does nothing', (_, which) => {
    aiActive = false
    const tour = useTourStore()
    tour.start(which)
    expect(tour.active).toBe(false)
  })

  it('skipping the first complete tour in the family part keeps the parts passed and records the skip', () => {
    const tour = useTourStore()
    tour.start()
    nextUntil(tour, 'family')
    tour.next()
    tour.stop()
    expect(stored()).toEqual({ skippedAt: expect.stringMatching(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/), seenParts: ['welcome', 'persons'] })
    expect(tour.firstRun).toBe(false)
    expect(tour.active).toBe(false)
    expect(panels.closed).toBe(1)
  })

  it('finishing the complete tour records it once and marks every part; a later run changes no time stamp', () => {
    const tour = useTourStore()
    tour.start()
    for (let i = 0; i < 54; i++) tour.next()
    expect(tour.active).toBe(false)
    const first = stored()
    expect(first.completedAt).toEqual(expect.any(String))
    expect(first.skippedAt).toBeUndefined()
    expect(first.seenParts).toEqual(tourParts.map((part) => part.id))
    tour.start()
    tour.stop()
    tour.start()
    for (let i = 0; i < 54; i++) tour.next()
    expect(stored()).toEqual(first)
  })

  it.each([
    ['finishing', true, ['places']],
    ['skipping', false, []],
  ])('%s a single part marks it seen or not', (_, finished, seen) => {
    const tour = useTourStore()
    tour.start('places')
    expect(tour.total).toBe(4)
    if (finished) for (let i = 0; i < 4; i++) tour.next()
    else tour.stop()
    expect(tour.active).toBe(false)
    expect(stored().seenParts).toEqual(seen)
    expect(tour.seen('places')).toBe(finished)
    expect(tour.firstRun).toBe(true)
  })

  it('opens the panel each step names, and prev stops at the first step', async () => {
    const tour = useTourStore()
    tour.start('facts')
    tour.prev()
    expect(tour.index).toBe(0)
    tour.next()
    tour.next()
    tour.next()
    expect(panels.opened).toEqual(['sources', 'media'])
    tour.prev()
    expect(tour.current).toEqual({ part: 'facts', step: 'sources' })
    expect(panels.opened).toEqual(['sources', 'media', 'sources'])
  })

  it('a start without a tree waits for one, and a cancelled wait starts nothing', async () => {
    treeOpen.value = false
    const tour = useTourStore()
    tour.start()
    expect(tour.waiting).toBe(completeTour)
    expect(tour.active).toBe(false)
    treeOpen.value = true
    await nextTick()
    expect(tour.waiting).toBeNull()
    expect(tour.current).toEqual({ part: 'welcome', step: 'intro' })
    tour.stop()
    treeOpen.value = false
    await nextTick()
    tour.start('hub')
    tour.cancelWaiting()
    treeOpen.value = true
    await nextTick()
    expect(tour.active).toBe(false)
  })

  it.each([
    ['nothing stored', undefined, { seenParts: [] }],
    ['text that is not JSON', '{oops', { seenParts: [] }],
    ['a list', '[]', { seenParts: [] }],
    ['time stamps that are not text', JSON.stringify({ completedAt: 5, skippedAt: null, seenParts: 'welcome' }), { seenParts: [] }],
    ['entries that are not text', JSON.stringify({ skippedAt: 'x', seenParts: ['welcome', 3, 'hub'] }), { skippedAt: 'x', seenParts: ['welcome', 'hub'] }],
  ])('reads %s', (_, value, state) => {
    if (value !== undefined) storage.set(tourStateKey, value)
    expect(useTourStore().state).toEqual(state)
  })

  it('counts an unreadable storage as a first run and survives a refused write', () => {
    vi.stubGlobal('localStorage', {
      getItem: () => {
        throw new Error('denied')
      },
      setItem: () => {
        throw new Error('full')
      },
    })
    const tour = useTourStore()
    expect(tour.firstRun).toBe(true)
    tour.start('help')
    tour.stop()
    expect(tour.firstRun).toBe(true)
  })
})
