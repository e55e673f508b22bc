import { describe, expect, it } from 'vitest'
import { createI18n } from 'vue-i18n'
import { interfaceFactLabel } from '@/records/facts/useFactLabel'
import { messages } from '@/i18n/messages'
import { baseFactTypeOptions, factTypeChoices, factTypeCollator, searchFactTypes } from './factTypeOptions'

function labeller(locale: 'nl' | 'en') {
  const { global } = createI18n({ legacy: false, locale, messages })
  return (tag: string, custom?: string | null) => interfaceFactLabel(global, locale, tag, custom)
}

describe('the fact-type picker options', () => {
  it('offers baptism once and first in Dutch, no birth, death, burial or cremation', () => {
    const labels = baseFactTypeOptions(labeller('nl')).map((option) => option.label)
    expect(labels[0]).toBe('Doop')
    expect(labels.filter((label) => label === 'Doop')).toHaveLength(1)
    expect(labels).toEqual(expect.arrayContaining(['Belijdenis', 'Beroep', 'Adres']))
    for (const vital of ['Geboorte', 'Overlijden', 'Begraven', 'Crematie']) expect(labels).not.toContain(vital)
  })

  it('offers both baptism and christening in English', () => {
    const labels = baseFactTypeOptions(labeller('en')).map((option) => option.label)
    expect(labels).toEqual(expect.arrayContaining(['Baptism', 'Christening']))
  })

  const label = labeller('nl')
  const collator = factTypeCollator('nl')
  const base = baseFactTypeOptions(label)
  const used = [
    { type: 'EVEN', customType: 'Kermis' },
    { type: 'OCCU', customType: null },
    { type: 'EVEN', customType: 'military_service' },
    { type: 'EVEN', customType: 'kermis' },
    { type: 'BIRT', customType: null },
    { type: 'RESI', customType: null },
    { type: 'CONF', customType: null },
    { type: 'EDUC', customType: null },
  ]

  it('sorts every option by label, adds the used custom events once and keeps five recent ones', () => {
    const { all, recent } = factTypeChoices(base, used, label, collator)
    const labels = all.map((option) => option.label)
    expect(labels).toEqual([...labels].sort(collator.compare))
    expect(labels.filter((text) => text === 'Kermis')).toHaveLength(1)
    expect(labels).toContain('Militaire dienst')
    // Birth is no picker option, so it is no recent one either.
    expect(recent.map((option) => option.label)).toEqual(['Kermis', 'Beroep', 'Militaire dienst', 'Adres', 'Belijdenis'])
  })

  it.each([
    ['a used custom event in other case', 'militaire dienst', ['Militaire dienst'], null],
    ['a table type', 'DOOP', ['Doop', 'Volwassendoop'], null],
    ['a new name', ' Kermis ', [], 'Kermis'],
    ['blanks', '   ', null, null],
  ])('searching %s', (_case, text, matches, create) => {
    const { all } = factTypeChoices(base, used.slice(1, 3), label, collator)
    const found = searchFactTypes(all, text, 'nl', collator)
    if (matches) expect(found.matches.map((option) => option.label)).toEqual(matches)
    expect(found.create?.customType ?? null).toBe(create)
    if (create) expect(found.create).toMatchObject({ type: 'EVEN', label: create })
  })
})
