import { describe, expect, it } from 'vitest'
import { builtinCardTemplates, type CardField, type CardTemplate } from '../cards/cardTemplate'
import { applyTemplatePatch, cardWidthOf, copiedTemplate, newTemplate, toggleField } from './templateEdits'

const nl = (key: string, values: Record<string, unknown> = {}) =>
  ({
    'tree.copyName': `${values.name} (kopie)`,
    'tree.modeCopyName': `${values.name} (${values.mode})`,
    'tree.copiedOnEdit': `copied ${values.name}`,
    'tree.copiedForMode': `also in ${values.modes}`,
    'tree.newTemplate': 'Nieuwe weergave',
  })[key] ?? key

const research = builtinCardTemplates[2]!
const own: CardTemplate = { ...structuredClone(builtinCardTemplates[0]!), id: 'tOwn', name: 'Mijn kaart', builtin: false }
const now = 1_700_000_000_000

describe('editing card templates', () => {
  it('copies a preset on its first change, for the mode edited only', () => {
    const outcome = applyTemplatePatch({ showPhoto: true }, { template: research, custom: [], otherModes: [], modeName: 'Kwartierstaat', templateName: 'Onderzoek', t: nl, now })
    expect(outcome.custom).toHaveLength(1)
    expect(outcome.custom[0]).toMatchObject({ id: `t${now.toString(36)}`, name: 'Onderzoek (kopie)', showPhoto: true, builtin: false, rules: research.rules })
    expect(outcome.templateId).toBe(outcome.custom[0]!.id)
    expect(outcome.notice).toBe('copied Onderzoek')
    // The preset itself is untouched, its rules not shared with the copy.
    expect(research.showPhoto).toBe(false)
    expect(outcome.custom[0]!.rules).not.toBe(research.rules)
  })

  it('copies an own template that other modes use, under the mode’s name', () => {
    const outcome = applyTemplatePatch({ width: 300 }, { template: own, custom: [own], otherModes: ['Nageslacht', 'Zandloper'], modeName: 'Kwartierstaat', templateName: own.name, t: nl, now })
    expect(outcome.custom.map((t) => [t.name, t.width])).toEqual([['Mijn kaart', 190], ['Mijn kaart (Kwartierstaat)', 300]])
    expect(outcome.notice).toBe('also in Nageslacht, Zandloper')
  })

  it('changes an own template in place when no other mode uses it', () => {
    const outcome = applyTemplatePatch({ name: 'Anders' }, { template: own, custom: [own], otherModes: [], modeName: 'Kwartierstaat', templateName: own.name, t: nl, now })
    expect(outcome).toMatchObject({ templateId: 'tOwn', notice: null })
    expect(outcome.custom.map((t) => t.name)).toEqual(['Anders'])
  })

  it.each([
    ['abc', 190],
    ['0', 190],
    ['', 190],
    ['1000', 400],
    ['119', 120],
    ['120', 120],
    ['400', 400],
    ['250.4', 250],
  ])('takes the width %j as %d', (text, width) => {
    expect(cardWidthOf(text)).toBe(width)
  })

  it.each([
    [['name', 'born', 'died'], 'age', ['name', 'born', 'died', 'age']],
    [['name', 'died'], 'born', ['name', 'born', 'died']],
    [['name', 'fact:EDUC', 'died'], 'born', ['name', 'born', 'died', 'fact:EDUC']],
    [['name', 'fact:EDUC'], 'fact:OCCU', ['name', 'fact:EDUC', 'fact:OCCU']],
    [['name', 'born', 'died'], 'born', ['name', 'died']],
  ] as [CardField[], CardField, CardField[]][])('toggles %j with %s', (list, field, expected) => {
    expect(toggleField(list, field)).toEqual(expected)
  })

  it('makes new templates and copies with ids of the time', () => {
    expect(newTemplate(nl, now)).toMatchObject({ id: `t${now.toString(36)}`, name: 'Nieuwe weergave', width: 200, levels: { near: ['name', 'born', 'died', 'age'] } })
    expect(copiedTemplate(own, own.name, nl, now)).toMatchObject({ name: 'Mijn kaart (kopie)', builtin: false, width: 190 })
  })
})
