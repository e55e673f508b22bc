import { describe, expect, it } from 'vitest'
import type { GenDate } from '@/records/dates'
import type { PersonListRow } from '@/records/persons/queries'
import { cellText, columnsWith, defaultPersonListPrefs, droppedColumn, gridTemplate, prefsFromSetting, sortColumnOf, toggledSort, yearOnlyText } from './personListColumns'

const none: GenDate = { kind: 'none' }

function row(overrides: Partial<PersonListRow> = {}): PersonListRow {
  return {
    id: 'p1',
    sex: 'U',
    living: null,
    name: { given: null, nickname: null, prefix: null, surname: null, suffix: null, patronymic: null, title: null, sort_as: null },
    displayName: '',
    listName: '',
    birth: none,
    baptism: none,
    death: none,
    burial: none,
    birthPlace: null,
    childCount: 0,
    updatedAt: '2026-03-04T05:06:07.000Z',
    ...overrides,
  }
}

const context = (dateFull: boolean, locale = 'nl') => ({ dateFull, locale, t: (key: string) => `<${key}>`, kekuleOf: (id: string) => (id === 'p1' ? '4, 12' : '') })

describe('person list preferences', () => {
  it('reads a stored setting only when it lists columns, and drops what is not a column or sort of the list', () => {
    expect(prefsFromSetting(null)).toEqual(defaultPersonListPrefs())
    expect(prefsFromSetting({ columns: [], sort: { column: 'birth', dir: 'desc' }, dateFull: false })).toEqual(defaultPersonListPrefs())
    expect(prefsFromSetting({ columns: ['sex'], sort: { column: 'birth', dir: 'desc' }, dateFull: false })).toEqual({
      columns: ['name', 'sex'],
      sort: { column: 'birth', dir: 'desc' },
      dateFull: false,
    })
    // Unknown ids, a second name and an unsortable or unknown sort column are not taken over.
    expect(prefsFromSetting({ columns: ['death', 'name', 'x; DROP TABLE persons', 'death'], sort: { column: 'kekule', dir: 'up' }, dateFull: 'yes' })).toEqual({
      columns: ['name', 'death'],
      sort: { column: 'name', dir: 'asc' },
      dateFull: true,
    })
  })

  it('keeps name first whatever columns are set, also with every other one hidden', () => {
    expect(columnsWith(['kekule', 'name', 'birth'])).toEqual(['name', 'kekule', 'birth'])
    expect(columnsWith([])).toEqual(['name'])
  })

  it('turns the sort round on the same column and starts another ascending; kekule cannot sort', () => {
    expect(toggledSort({ column: 'name', dir: 'asc' }, 'name')).toEqual({ column: 'name', dir: 'desc' })
    expect(toggledSort({ column: 'name', dir: 'desc' }, 'name')).toEqual({ column: 'name', dir: 'asc' })
    expect(toggledSort({ column: 'name', dir: 'desc' }, 'birth')).toEqual({ column: 'birth', dir: 'asc' })
    expect(sortColumnOf('kekule')).toBeNull()
    expect(sortColumnOf('birthPlace')).toBe('birthPlace')
  })

  it.each([
    ['moves a column before the one it is dropped on', 'kekule', 'birth', ['name', 'kekule', 'birth', 'death']],
    ['moves a column backwards', 'birth', 'kekule', ['name', 'death', 'birth', 'kekule']],
    ['leaves name where it is when dragged', 'name', 'death', ['name', 'birth', 'death', 'kekule']],
    ['refuses a drop on name', 'death', 'name', ['name', 'birth', 'death', 'kekule']],
  ] as const)('%s', (_, dragged, target, expected) => {
    expect(droppedColumn(['name', 'birth', 'death', 'kekule'], dragged, target)).toEqual(expected)
  })

  it('widens the date columns while full dates are shown', () => {
    expect(gridTemplate(['name', 'birth', 'kekule'], true)).toBe('minmax(80px, 1fr) 92px 34px')
    expect(gridTemplate(['name', 'birth', 'kekule'], false)).toBe('minmax(80px, 1fr) 48px 34px')
  })
})

describe('person list cells', () => {
  it.each<[string, GenDate, string, string]>([
    ['about', { kind: 'about', date: { year: 1850, month: 3, day: 2 } }, 'ca. 1850', 'about 1850'],
    ['before', { kind: 'before', date: { year: 1850, month: 3 } }, 'vóór 1850', 'before 1850'],
    ['exact', { kind: 'exact', date: { year: 1850, month: 3, day: 2 } }, '1850', '1850'],
    ['between', { kind: 'between', from: { year: 1850, month: 1 }, to: { year: 1852 } }, '1850–1852', '1850–1852'],
    ['period', { kind: 'period', from: { year: 1850, month: 1 }, to: { year: 1860, month: 2, day: 3 } }, 'van 1850 tot 1860', 'from 1850 to 1860'],
    ['open period', { kind: 'period', from: { year: 1850, month: 1 } }, 'vanaf 1850', 'from 1850'],
    ['text', { kind: 'text', text: 'omstreeks de oorlog' }, 'omstreeks de oorlog', 'omstreeks de oorlog'],
    ['none', none, '', ''],
  ])('gives the years of a %s date', (_, date, dutch, english) => {
    expect([yearOnlyText(date, 'nl'), yearOnlyText(date, 'en')]).toEqual([dutch, english])
  })

  it('shows full dates in the interface language, English only for English', () => {
    const born = row({ birth: { kind: 'about', date: { year: 1850, month: 3, day: 2 } } })
    expect(cellText(born, 'birth', context(true))).toBe('ca. 2-3-1850')
    expect(cellText(born, 'birth', context(true, 'fy'))).toBe('ca. 2-3-1850')
    expect(cellText(born, 'birth', context(true, 'en'))).toBe('about 2-3-1850')
    expect(cellText(born, 'birth', context(false, 'en'))).toBe('about 1850')
  })

  // Frisian writes the Dutch date words; month words are lower case in both languages.
  it.each<[string, GenDate, string, string, string]>([
    ['about a month', { kind: 'about', date: { year: 1642, month: 1 } }, 'ca. jan 1642', 'ca. jan 1642', 'about jan 1642'],
    ['after a month', { kind: 'after', date: { year: 1700, month: 10 } }, 'na okt 1700', 'na okt 1700', 'after oct 1700'],
    ['before a day', { kind: 'before', date: { year: 1850, month: 5, day: 5 } }, 'vóór 5-5-1850', 'vóór 5-5-1850', 'before 5-5-1850'],
    ['between two years', { kind: 'between', from: { year: 1850 }, to: { year: 1860 } }, 'tussen 1850 en 1860', 'tussen 1850 en 1860', 'between 1850 and 1860'],
    ['a period up to a year', { kind: 'period', to: { year: 1977 } }, 'tot 1977', 'tot 1977', 'until 1977'],
  ])('writes the full date of %s in Dutch, Frisian and English', (_, date, dutch, frisian, english) => {
    const born = row({ birth: date })
    expect((['nl', 'fy', 'en'] as const).map((language) => cellText(born, 'birth', context(true, language)))).toEqual([dutch, frisian, english])
  })

  it('names an unnamed or shielded person, and shows sex, children, change date and Kekule numbers', () => {
    expect(cellText(row({ listName: 'Bosma, Jan' }), 'name', context(true))).toBe('Bosma, Jan')
    expect(cellText(row(), 'name', context(true))).toBe('<person.untitled>')
    expect(cellText(row({ shielded: true }), 'name', context(true))).toBe('<share.shielded>')
    expect([cellText(row({ sex: 'M' }), 'sex', context(true)), cellText(row({ sex: 'F' }), 'sex', context(true)), cellText(row(), 'sex', context(true))]).toEqual([
      '<sex.shortM>',
      '<sex.shortF>',
      '',
    ])
    expect([cellText(row(), 'children', context(true)), cellText(row({ childCount: 3 }), 'children', context(true))]).toEqual(['', '3'])
    expect(cellText(row(), 'updated', context(true))).toBe('2026-03-04')
    expect([cellText(row(), 'kekule', context(true)), cellText(row({ id: 'p2' }), 'kekule', context(true))]).toEqual(['4, 12', ''])
    expect([cellText(row(), 'birthPlace', context(true)), cellText(row({ birthPlace: 'Sneek' }), 'birthPlace', context(true))]).toEqual(['', 'Sneek'])
  })
})
