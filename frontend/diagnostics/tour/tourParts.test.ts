// @vitest-environment jsdom
import { describe, expect, it } from 'vitest'
import { composeFeatures } from '@/shell/composition'
import { builtRegistryPanels } from '@/shell/workspace/panelRegistry'
import { tourParts } from './tourParts'

// The rooms contribute their panels as at start.
composeFeatures()

describe('the tour parts', () => {
  it('open only panels that the rooms have built and the open-panel event can open', () => {
    const named = [...new Set(tourParts.flatMap((part) => part.steps.flatMap((step) => (step.panel ? [step.panel] : []))))]
    expect(named.filter((panel) => !(builtRegistryPanels() as string[]).includes(panel))).toEqual([])
  })
})
