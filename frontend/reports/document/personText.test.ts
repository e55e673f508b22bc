import { describe, expect, it } from 'vitest'
import { reportFact, reportPerson, settingsWith, viewOf, yearDate } from '../testing/reportPersons'
import { assembleReport } from './assembleReport'
import { entryBlock } from './entryBlock'
import { factText, lifeYears, partnerLines, personLines } from './personText'

const nl = settingsWith()
const en = settingsWith({ locale: 'en' })

describe('fact texts', () => {
  it.each([
    ['date, place and description joined', { dateText: '1850', place: 'Sneek', description: 'boer' }, {}, '1850 Sneek boer'],
    ['the cause in parentheses', { dateText: '1850', cause: 'koorts' }, {}, '1850 (koorts)'],
    ['certainty 0 shown as three open circles', { dateText: '1850', certainty: 0 }, { certainty: true }, '1850 ○○○'],
    ['certainty 1 shown as one filled and two open', { dateText: '1850', certainty: 1 }, { certainty: true }, '1850 ●○○'],
    ['certainty 3 shows no circles', { dateText: '1850', certainty: 3 }, { certainty: true }, '1850'],
    ['certainty not asked for', { dateText: '1850', certainty: 1 }, {}, '1850'],
    ['footnote numbers between brackets', { dateText: '1850', notes: [1, 3] }, {}, '1850 [1, 3]'],
    ['footnotes switched off', { dateText: '1850', notes: [1] }, { sources: false }, '1850'],
    ['nothing gives the empty text', {}, {}, ''],
  ])('%s', (_, fact, settings, expected) => {
    expect(factText(settingsWith(settings), reportFact('BIRT', fact))).toBe(expected)
  })
})

describe('person lines', () => {
  it('takes only the first fact of each symbol, even one with nothing to show', () => {
    const person = reportPerson('p', {
      facts: [reportFact('BIRT'), reportFact('BIRT', { dateText: '1850' }), reportFact('CHR', { dateText: '1851' }), reportFact('BAPM', { dateText: '1852' }), reportFact('CREM', { place: 'Leeuwarden' })],
    })
    expect(personLines(nl, person, { facts: false })).toEqual(['~ 1851', '⚰ Leeuwarden'])
  })

  it('lists the other facts and their witnesses when facts are wanted', () => {
    const person = reportPerson('p', {
      facts: [reportFact('BIRT', { dateText: '1850', witnesses: ['Jan (witness)'] }), reportFact('OCCU', { label: 'Beroep', description: 'smid', witnesses: ['Piet (witness)'] }), reportFact('RESI', { label: 'Woonplaats' })],
    })
    expect(personLines(nl, person, { facts: true })).toEqual(['* 1850', 'Beroep: smid', '    getuige: Piet (witness)', 'Woonplaats'])
    expect(personLines(en, person, { facts: true })[2]).toBe('    witness: Piet (witness)')
  })

  it.each(['name', 'label', 'omit'] as const)('gives nothing for a person of display %s', (hidden) => {
    expect(personLines(nl, reportPerson('p', { hidden, facts: [reportFact('BIRT', { dateText: '1850' })] }), { facts: true })).toEqual([])
  })
})

describe('life years', () => {
  it.each([
    ['both years', yearDate(1850), yearDate(1920), 'none', '1850 – 1920'],
    ['only a birth year keeps the dash', yearDate(1850), undefined, 'none', '1850 –'],
    ['only a death year', undefined, yearDate(1920), 'none', '– 1920'],
    ['a year below 1000 counts as none', yearDate(850), undefined, 'none', ''],
    ['a person shown by name only', yearDate(1850), yearDate(1920), 'name', ''],
  ] as const)('%s', (_, birth, death, hidden, expected) => {
    expect(lifeYears(reportPerson('p', { hidden, ...(birth ? { birth } : {}), ...(death ? { death } : {}) }))).toBe(expected)
  })
})

describe('partner lines', () => {
  const wife = reportPerson('w', { name: 'Anna Bakker', birth: yearDate(1855) })
  const secret = reportPerson('s', { name: 'Geheim', hidden: 'label', birth: yearDate(1990) })
  it('writes a marriage, a divorce, a relation without partner and a protected partner', () => {
    const husband = reportPerson('h', {
      partners: [
        { relationshipId: 'r1', partnerId: 'w', type: 'marriage', facts: [reportFact('MARR', { dateText: '1880', place: 'Sneek' }), reportFact('DIV', { dateText: '1890' })] },
        { relationshipId: 'r2', partnerId: null, type: 'unknown', facts: [] },
        { relationshipId: 'r3', partnerId: 's', type: 'unknown', facts: [] },
      ],
    })
    expect(partnerLines(nl, viewOf([husband, wife, secret]), husband)).toEqual(['⚭ 1880 Sneek met Anna Bakker (1855 –)', '⚮ 1890', '— met ?', '— met Privé'])
  })
})

describe('entries and the index', () => {
  it('shows notes and photo only for a fully shown person, and only when asked', () => {
    const person = reportPerson('p', { noteTexts: ['note'], portrait: 'a.jpg' })
    expect(entryBlock({ settings: settingsWith({ photos: true }) }, person, '1')).toMatchObject({ notes: ['note'], photo: 'a.jpg' })
    expect(entryBlock({ settings: settingsWith({ photos: false, notes: false }) }, person, '1')).toMatchObject({ notes: [], photo: null })
    expect(entryBlock({ settings: settingsWith({ photos: true }) }, { ...person, hidden: 'name' }, '1')).toMatchObject({ notes: [], photo: null, name: 'p' })
    expect(entryBlock({ settings: nl }, { ...person, hidden: 'label' }, '1')).toMatchObject({ name: 'Privé', lines: [] })
    expect(entryBlock({ settings: nl }, null, '3', { fallback: 'N.N.' })).toMatchObject({ personId: null, name: 'N.N.' })
  })

  it('indexes a person once under each number, leaves out labels and keeps name-only persons', () => {
    const a = reportPerson('a', { listName: 'Zijlstra, Jan' })
    const b = reportPerson('b', { listName: 'Bakker, Anna', hidden: 'name' })
    const c = reportPerson('c', { listName: 'Geheim', hidden: 'label' })
    const view = viewOf([a, b, c])
    const numbered = [{ person: a, number: '4' }, { person: b, number: '' }, { person: c, number: '5' }, { person: a, number: '12' }, { person: a, number: '4' }]
    const document = assembleReport({ settings: nl }, view, 'x', 'X', '', [], numbered, ['collapse'])
    expect(document.index).toEqual([
      { name: 'Bakker, Anna', sortKey: 'bakker, anna', numbers: [] },
      { name: 'Zijlstra, Jan', sortKey: 'zijlstra, jan', numbers: ['4', '12'] },
    ])
    expect(document.warnings).toEqual(['collapse', '2 personen zijn verborgen door het privacyfilter.'])
    expect(assembleReport({ settings: settingsWith({ index: false }) }, viewOf([a]), 'x', 'X', '', [], numbered).index).toEqual([])
    expect(assembleReport({ settings: nl }, viewOf([a]), 'x', 'X', '', [], []).warnings).toEqual([])
  })
})
