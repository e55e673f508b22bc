import { afterEach, describe, expect, it } from 'vitest'
import { customFactKey, customFactLabel } from './customFacts'
import { i18n, setInterfaceLanguage } from './index'

describe('customFactKey', () => {
  it.each([
    ['Military service', 'facts.custom.military_service'],
    ['  Military   Service ', 'facts.custom.military_service'],
    ['military_service', 'facts.custom.military_service'],
    ['MILITARY SERVICE', 'facts.custom.military_service'],
    ['_military_service_', 'facts.custom.military_service'],
    ['Militaire dienst', 'facts.custom.militaire_dienst'],
    ['Doop (kerk)', 'facts.custom.doop_kerk_'],
    ['Überfahrt', 'facts.custom._berfahrt'],
  ])('%j gives %s', (text, key) => {
    expect(customFactKey(text)).toBe(key)
  })
})

describe('customFactLabel', () => {
  afterEach(() => {
    setInterfaceLanguage('nl')
  })

  it.each([
    ['en', 'Military service', 'Military service'],
    ['nl', 'Military service', 'Militaire dienst'],
    ['fy', 'military_service', 'Militêre tsjinst'],
    ['en', 'Militaire dienst', 'Militaire dienst'],
    ['fy', 'Militaire dienst', 'Militaire dienst'],
    ['en', 'bleaching_of_linen', 'Bleaching of linen'],
    ['nl', ' kermis ', 'Kermis'],
  ])('in %s, %j reads %j', (language, text, label) => {
    setInterfaceLanguage(language)
    expect(customFactLabel(i18n.global, text)).toBe(label)
  })
})
