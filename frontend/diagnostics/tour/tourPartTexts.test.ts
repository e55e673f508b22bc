import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it } from 'vitest'
import { ref } from 'vue'
import { i18n } from '@/i18n'
import { clearSlot, fillSlot } from '@/shell/contributions/slots'
import { tourPartTexts } from './tourPartTexts'

const aiActive = ref(false)
beforeEach(() => {
  setActivePinia(createPinia())
  i18n.global.locale.value = 'en'
  clearSlot('tour.conditions')
  fillSlot('tour.conditions', [{ name: 'aiActive', holds: () => aiActive.value }], 'ai')
})

describe('the tour texts for the help assistant', () => {
  it('gives the parts on offer with their steps in the interface language', () => {
    aiActive.value = false
    const off = tourPartTexts()
    expect(off[0]).toMatchObject({ title: 'Welcome and layout', steps: expect.arrayContaining([{ title: 'The toolbar', text: expect.stringMatching(/^What you need most is here/) }]) })
    expect(off.map((part) => part.title)).not.toContain('AI help')
    aiActive.value = true
    expect(tourPartTexts().map((part) => part.title)).toContain('AI help')
    expect(tourPartTexts().flatMap((part) => part.steps).every((step) => !step.title.startsWith('tour.') && !step.text.startsWith('tour.'))).toBe(true)
  })
})
