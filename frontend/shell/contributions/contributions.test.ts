// @vitest-environment jsdom
import { createPinia, setActivePinia } from 'pinia'
import { describe, expect, it } from 'vitest'
import { derivedRows } from '@/tree/derivedRows'
import { actionOrder, contributedActions } from '../actions/actionOrder'
import { registeredActions } from '../actions/registeredActions'
import { composeFeatures } from '../composition'
import { paletteSearches } from '../palette/paletteSearches'
import { builtSettingsSections, settingsPages } from '../settings/settingsSections'
import { builtRegistryPanels, panelViews } from '../workspace/panelRegistry'
import { answerable } from './answerable'
import { installContributions } from './contributions'
import { frameBanners, frameDialogs } from './frameParts'
import { startWithFrame } from './frameStarts'
import { frameState } from './frameState'
import { ContributionError, orderedRegistry } from './orderedRegistry'
import example, { exampleRuns } from './testing/mapsExample/contributions'

const view = async () => ({ render: () => null })

describe('an ordered registry', () => {
  it.each([
    ['an id outside the order', ['c'], /"c", which is not one of the things/],
    ['an id contributed twice', ['a', 'a'], /"a" to the things, which room already did/],
    ['a name every object answers to', ['__proto__'], /not one of the things/],
  ])('refuses %s', (_, ids, refusal) => {
    const registry = orderedRegistry<number>('things', ['a', 'b'])
    expect(() => ids.forEach((id, n) => registry.contribute(id, n, 'room'))).toThrow(refusal)
  })

  it('keeps the order, whatever order the entries came in, and names what is missing', () => {
    const registry = orderedRegistry<string>('things', ['a', 'b', 'c'])
    registry.contribute('c', 'C', 'one')
    registry.contribute('a', 'A', 'two')
    expect(registry.inOrder()).toEqual([['a', 'A'], ['c', 'C']])
    expect(registry.missing()).toEqual(['b'])
  })
})

describe('an answerable interface', () => {
  it('gives the defaults until a room answers, then that room\'s answers, and refuses a second room', () => {
    const weather = answerable<{ sunny(): boolean; place(): string }>('the weather', { sunny: () => false, place: () => 'nowhere' })
    expect([weather.asked.sunny(), weather.asked.place()]).toEqual([false, 'nowhere'])
    weather.answer({ sunny: () => true, place: () => 'Dokkum' }, 'skies')
    expect([weather.asked.sunny(), weather.asked.place()]).toEqual([true, 'Dokkum'])
    expect(() => weather.answer({ sunny: () => false, place: () => 'Sneek' }, 'clouds')).toThrow(
      new ContributionError('clouds answers the weather, which skies already does'),
    )
    expect(weather.asked.place()).toBe('Dokkum')
  })
})

describe('the composed features', () => {
  composeFeatures()

  it('refuse a panel from a room that does not own it', () => {
    const owned = panelViews.get('assistant')
    expect(() => installContributions('search', { panels: { assistant: view } })).toThrow(ContributionError)
    expect(panelViews.get('assistant')).toBe(owned)
  })

  // What the frame lists but no room contributes yet: the screens still to build.
  it('leave these screens to be built', () => {
    expect(panelViews.missing()).toEqual([])
    expect(settingsPages.missing()).toEqual([])
    const offered = new Set(registeredActions().map((action) => action.id))
    expect(actionOrder).toHaveLength(83)
    expect(actionOrder.filter((id) => !offered.has(id))).toEqual([])
    expect(frameDialogs.missing()).toEqual([])
    expect(frameBanners.missing()).toEqual([])
  })

  it('refuse a second answer to what the frame reads of the open tree', () => {
    setActivePinia(createPinia())
    expect(() => installContributions('search', { frameState: { ...frameState, treeOpen: () => true } })).toThrow(ContributionError)
    expect(frameState.treeOpen()).toBe(false)
  })

  it('start the person list and the hub sync with the frame, in that order', () => {
    const pinia = createPinia()
    setActivePinia(pinia)
    startWithFrame()
    // The stores made so far, in the order they were made.
    const started = [...(pinia as unknown as { _s: Map<string, unknown> })._s.keys()]
    expect(started).toEqual(expect.arrayContaining(['persons', 'sync']))
    expect(started.indexOf('persons')).toBeLessThan(started.indexOf('sync'))
  })

  it("give the palette its searches in the order of its sections, whatever the rooms' order", () => {
    expect(paletteSearches().map((search) => search.kind)).toEqual(['person', 'fact', 'source', 'note', 'media', 'place'])
    expect(() => installContributions('maps', { paletteSearches: [{ ...paletteSearches()[0], kind: 'map' }] })).toThrow(
      /"map", which is not one of the palette searches/,
    )
  })

  it('register every row the engine keeps derived', () => {
    expect(derivedRows.missing()).toEqual([])
  })

  it('take in a new room that declares a panel, an action and a settings page', async () => {
    // The map's panel, action and settings page are built, so the example stands in for the room that makes them.
    settingsPages.withdraw('map')
    panelViews.withdraw('map')
    contributedActions.withdraw('window.map')
    installContributions('maps', example)
    expect(builtRegistryPanels()).toContain('map')
    const actions = new Map(registeredActions().map((action) => [action.id, action]))
    await actions.get('window.map')!.run()
    expect(exampleRuns).toEqual(['window.map'])
    expect(builtSettingsSections().map((section) => section.id)).toContain('map')
  })
})
