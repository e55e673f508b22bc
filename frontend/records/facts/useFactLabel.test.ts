// @vitest-environment jsdom
import { describe, expect, it } from 'vitest'
import { defineComponent, h } from 'vue'
import { mount } from '@vue/test-utils'
import { createI18n } from 'vue-i18n'
import factTexts from '@/i18n/catalogue/facts'
import { interfaceFactLabel, useFactLabel } from './useFactLabel'

function translatorIn(locale: 'nl' | 'en' | 'fy') {
  return createI18n({
    legacy: false,
    locale,
    fallbackLocale: { fy: ['nl'], default: ['en'] },
    messages: { nl: { facts: factTexts.nl }, en: { facts: factTexts.en }, fy: { facts: factTexts.fy } },
    missingWarn: false,
    fallbackWarn: false,
  })
}

describe('interfaceFactLabel', () => {
  it.each<['nl' | 'en' | 'fy', string, string | null, string]>([
    ['nl', 'OCCU', null, 'Beroep'],
    ['en', 'OCCU', null, 'Occupation'],
    ['fy', 'OCCU', null, 'Beroep'],
    ['nl', 'EVEN', null, 'Gebeurtenis'],
    ['nl', 'EVEN', '  ', 'Gebeurtenis'],
    ['nl', 'EVEN', 'birth registration', 'Geboorteakte'],
    ['nl', 'EVEN', 'Birth_Registration', 'Geboorteakte'],
    ['nl', 'EVEN', 'military service', 'Militaire dienst'],
    ['fy', 'EVEN', 'military service', 'Militêre tsjinst'],
    ['en', 'EVEN', 'notarial deed', 'Notarial deed'],
    ['nl', 'EVEN', 'notarial deed', 'Notariële akte'],
    ['nl', 'EVEN', 'Notariële akte', 'Notariële akte'],
    ['nl', 'EVEN', ' harvest festival ', 'Harvest festival'],
    ['nl', 'MILI', null, 'MILI'],
    ['nl', 'CAST', null, 'CAST'],
    ['fy', 'BIRT', null, 'Geboorte'],
    ['en', 'BIRT', null, 'Birth'],
    ['nl', 'EVEN', 'MILITARY SERVICE', 'Militaire dienst'],
    ['en', 'EVEN', 'military_service', 'Military service'],
    ['nl', 'EVEN', 'kermis', 'Kermis'],
    ['en', 'EVEN', 'kermis', 'Kermis'],
    ['fy', 'EVEN', 'Kermis', 'Kermis'],
  ])('in %s names %s with custom type %j', (locale, tag, customType, label) => {
    const i18n = translatorIn(locale)
    expect(interfaceFactLabel(i18n.global, locale, tag, customType)).toBe(label)
  })
})

describe('useFactLabel', () => {
  it('follows the interface language of the running application', async () => {
    const i18n = translatorIn('nl')
    const Label = defineComponent({
      setup() {
        const label = useFactLabel()
        return () => h('span', `${label('BURI')} / ${label('EVEN', 'funeral')}`)
      },
    })
    const wrapper = mount(Label, { global: { plugins: [i18n] } })
    expect(wrapper.text()).toBe('Begraven / Uitvaart')

    i18n.global.locale.value = 'en'
    await wrapper.vm.$nextTick()
    expect(wrapper.text()).toBe('Burial / Funeral')
  })
})
