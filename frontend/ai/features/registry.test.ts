import { describe, expect, it } from 'vitest'
import { i18n } from '@/i18n'
import '@/ai/duplicates'
import '@/ai/features/nlSearch'
import '@/ai/story'
import { aiFeature, aiFeatures } from './registry'

describe('the AI feature registry', () => {
  it('holds each loaded feature once, under the id its runs are booked with', () => {
    expect(aiFeatures().map((feature) => feature.id)).toEqual(['duplicates', 'nlSearch', 'story'])
    expect(aiFeature('nlSearch')?.bulk).toBeFalsy()
    expect(aiFeature('transcribe')).toBeUndefined()
  })

  it('names every feature with a text of each language', () => {
    for (const locale of ['nl', 'en', 'fy'] as const) {
      for (const feature of aiFeatures()) expect(i18n.global.te(feature.labelKey, locale), `${feature.labelKey} ${locale}`).toBe(true)
    }
  })
})
