import { describe, expect, it } from 'vitest'
import { defaultReportSettings } from '../settings/reportSettings'
import { fontSizeOf, generationsOf, withPrivacy, withSetting, yearsOf } from './reportInputs'

describe('the report fields', () => {
  it.each([
    ['0', 4], ['x', 4], ['', 4], ['1', 1], ['40', 40], ['41', 40], ['55', 40], ['-3', 1], ['7.9', 7], [12, 12],
  ] as const)('store generations %j as %i', (entry, stored) => {
    expect(generationsOf(entry)).toBe(stored)
  })

  it.each([
    ['0', 11], ['a', 11], ['6', 7], ['7', 7], ['18', 18], ['19', 18], ['30', 18], ['12', 12],
  ] as const)('store font size %j as %i', (entry, stored) => {
    expect(fontSizeOf(entry)).toBe(stored)
  })

  it.each([
    ['x', 0], ['', 0], ['-1', 0], ['0', 0], ['110', 110], ['250', 250],
  ] as const)('store a privacy threshold %j as %i', (entry, stored) => {
    expect(yearsOf(entry)).toBe(stored)
  })

  it('save a copy with the one key replaced, the privacy copied too', () => {
    const settings = structuredClone(defaultReportSettings)
    const fonts = withSetting(settings, 'fontSize', 14)
    expect(fonts).toEqual({ ...settings, fontSize: 14 })
    expect(fonts.privacy).not.toBe(settings.privacy)
    const privacy = withPrivacy(settings, 'display', 'omit')
    expect(privacy.privacy).toEqual({ ...settings.privacy, display: 'omit' })
    expect(settings.privacy.display).toBe('label')
  })
})
