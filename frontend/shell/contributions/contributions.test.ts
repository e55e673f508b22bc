import { describe, expect, it } from 'vitest'
import { derivedRows } from '@/tree/derivedRows'
import { actionOrder } from '../actions/actionOrder'
import { registeredActions } from '../actions/registeredActions'
import { composeFeatures } from '../composition'
import { builtSettingsSections, settingsPages } from '../settings/settingsSections'
import { builtRegistryPanels, isPanelBuilt, panelViews } from '../workspace/panelRegistry'
import { installContributions } from './contributions'
import { frameBanners, frameDialogs } from './frameParts'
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

describe('the composed features', () => {
  composeFeatures()

  it('refuse a panel from a room that does not own it', () => {
    expect(() => installContributions('search', { panels: { statistics: view } })).toThrow(ContributionError)
    expect(isPanelBuilt('statistics')).toBe(false)
  })

  // What the frame lists but no room contributes yet: the screens still to build.
  it('leave these screens to be built', () => {
    expect(panelViews.missing()).toEqual([
      'tree', 'reports', 'review', 'timeline', 'map', 'cardTemplates', 'calendar', 'kinship', 'statistics', 'publish', 'assistant',
    ])
    expect(settingsPages.missing()).toEqual(['card', 'map', 'feedback', 'hub'])
    const offered = new Set(registeredActions().map((action) => action.id))
    expect(actionOrder).toHaveLength(81)
    expect(actionOrder.filter((id) => !offered.has(id))).toEqual([
      'sync.link', 'sync.openFromHub', 'sync.now', 'sync.share', 'sync.sharedWithMe',
      'window.tree', 'window.timeline', 'window.reports', 'window.review', 'window.calendar', 'window.kinship',
      'window.statistics', 'window.publish', 'window.map', 'window.globe', 'window.assistant', 'ai.settings',
      'help.feedback', 'help.checkUpdates', 'help.whatsNew', 'help.about',
    ])
    expect(frameDialogs.missing()).toEqual([])
    expect(frameBanners.missing()).toEqual([])
  })

  it('register every row the engine keeps derived', () => {
    expect(derivedRows.missing()).toEqual([])
  })

  it('take in a new room that declares a panel, an action and a settings page', async () => {
    installContributions('maps', example)
    expect(builtRegistryPanels()).toContain('map')
    const actions = new Map(registeredActions().map((action) => [action.id, action]))
    await actions.get('window.map')!.run()
    expect(exampleRuns).toEqual(['window.map'])
    expect(builtSettingsSections().map((section) => section.id)).toContain('map')
  })
})
