import { describe, expect, it } from 'vitest'
import { i18n, setInterfaceLanguage } from '@/i18n'
import { fieldLabel } from './fieldLabel'

describe('the field of a difference line', () => {
  it.each([
    ['nl', 'names', 'given', 'naam · Voornamen'],
    ['en', 'names', 'given', 'name · Given names'],
    ['fy', 'persons', 'sex', 'persoan · Geslacht'],
    ['nl', 'names', 'sort_order', 'naam · sort_order'],
    ['nl', 'places', 'name', 'places · name'],
    ['en', 'facts', null, 'event'],
  ] as const)('in %s, %s.%s reads %j', (language, table, column, expected) => {
    setInterfaceLanguage(language)
    expect(fieldLabel(table, column, i18n.global)).toBe(expected)
    setInterfaceLanguage('nl')
  })
})
