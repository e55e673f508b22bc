// @vitest-environment jsdom
import { mount } from '@vue/test-utils'
import { afterEach, describe, expect, it } from 'vitest'
import { i18n, setInterfaceLanguage } from '@/i18n'
import type { ImportWarning } from '../../import'
import ImportWarningList from './ImportWarningList.vue'

afterEach(() => {
  setInterfaceLanguage('nl')
})

const warnings: ImportWarning[] = [
  { code: 'missing-person', message: 'Persoon @I9@ bestaat niet', line: 11, values: { pointer: '@I9@' } },
  { code: 'gramps-confidence', message: '2 bron(nen) met zekerheid "zeer hoog" zijn als "hoog" (3) overgenomen', values: { count: 2 } },
  ...Array.from({ length: 21 }, (_, i): ImportWarning => ({ code: 'source-no-title', message: 'Een bron heeft geen titel', line: 20 + i })),
]

const shown = (converted: boolean) =>
  mount(ImportWarningList, { props: { warnings, converted }, global: { plugins: [i18n] } })
    .findAll('[data-testid="import-warning"]')
    .map((item) => item.text())

describe('the list of import warnings', () => {
  it('shows the first 20 in the interface language, each with its line', () => {
    setInterfaceLanguage('fy')
    const items = shown(false)
    expect(items).toHaveLength(20)
    expect(items.slice(0, 3)).toEqual([
      'Persoan @I9@ bestiet net · rigel 11',
      '2 boarne(n) mei wissichheid "hiel heech" binne as "heech" (3) oernommen',
      'In boarne hat gjin titel · rigel 20',
    ])
  })

  it('leaves out the lines of a converted file, which are not lines of the user\'s file', () => {
    setInterfaceLanguage('en')
    expect(shown(true).slice(0, 3)).toEqual([
      'Person @I9@ does not exist',
      '2 source(s) with confidence "very high" were taken over as "high" (3)',
      'A source has no title',
    ])
  })
})
