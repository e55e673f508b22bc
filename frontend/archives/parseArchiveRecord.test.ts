import { describe, expect, it } from 'vitest'
import { archiveReference, parseArchiveRecord } from './parseArchiveRecord'
import { baptismShow, searchRecord } from './testing/archiveAnswers'

const show = (more: Record<string, unknown>) => JSON.stringify({ ...baptismShow, ...more })

describe('parseArchiveRecord', () => {
  it('lays the full record over the search record, keeping its identity', () => {
    const found = searchRecord({ type: 'Dopen', place: null, date: null, sourceType: null })
    expect(parseArchiveRecord(JSON.stringify(baptismShow), found)).toEqual({
      ...found,
      type: 'Doop',
      sourceType: 'DTB Dopen',
      date: { year: 1849, month: 3, day: 7 },
      place: 'Leeuwarden',
      persons: [
        { name: 'Jan Visser', role: 'Kind', age: '3 dagen', birthPlace: null, profession: null },
        { name: 'Anna de Vries', role: 'Getuige', age: null, birthPlace: null, profession: null },
        { name: 'Pieter Visser', role: 'Vader', age: null, birthPlace: 'Dokkum', profession: 'bakker' },
      ],
      roles: ['Kind', 'Getuige', 'Vader'],
      reference: 'aktenummer 12, book DTB 3, folio 4v',
      full: true,
    })
  })

  it.each([
    ['not JSON', 'Bad gateway', 'the archive did not answer with JSON'],
    ['a list', '[1]', 'unexpected answer from the archive'],
    ['no persons', show({ Person: [] }), 'the record names no persons'],
    ['only nameless persons', show({ Person: [{ '@pid': 'P1', PersonName: {} }, 'Jan', null] }), 'the record names no persons'],
  ])('refuses %s', (_case, text, message) => {
    expect(() => parseArchiveRecord(text, searchRecord())).toThrow(expect.objectContaining({ code: 'bad_response', message }))
  })

  it('keeps the search values where the full record has none or a bad one', () => {
    const found = searchRecord()
    const odd = parseArchiveRecord(show({ Event: [{ EventType: '  ', EventDate: { Year: 2101 }, EventPlace: 'Leeuwarden' }], Source: 'x' }), found)
    expect(odd).toMatchObject({ type: 'Doop', date: found.date, place: 'Leeuwarden', sourceType: 'DTB Dopen', reference: null })
    const textDate = parseArchiveRecord(show({ Event: { EventDate: '1860-01-01' } }), found)
    expect(textDate.date).toEqual(found.date)
    const monthThirteen = parseArchiveRecord(show({ Event: { EventDate: { Year: 1851, Month: 13, Day: 4 } } }), found)
    expect(monthThirteen.date).toEqual({ year: 1851 })
  })

  it('takes the first event of a list and lets a later relation of a person win', () => {
    const record = parseArchiveRecord(
      show({
        Event: [{ EventType: 'Begraven' }, { EventType: 'Doop' }],
        RelationEP: [{ PersonKeyRef: 'P1', RelationType: 'Kind' }, { PersonKeyRef: 'P1', RelationType: 'Begravene' }, { PersonKeyRef: 'P2' }, 'x'],
      }),
      searchRecord(),
    )
    expect(record.type).toBe('Begraven')
    expect(record.roles).toEqual(['Begravene', '', ''])
    expect(record.persons[1].role).toBeNull()
  })

  it('reads a single person object as a list of one', () => {
    const record = parseArchiveRecord(show({ Person: { PersonName: { PersonNameLastName: 'Visser' } } }), searchRecord())
    expect(record.persons.map((person) => person.name)).toEqual(['Visser'])
  })
})

describe('archiveReference', () => {
  it.each([
    [{ SourceReference: { DocumentNumber: 7, RegistryNumber: '1a', Page: '3', InstitutionName: 'Tresoar' } }, 'aktenummer 7, registry number 1a, page 3'],
    [{ SourceReference: { Collection: 'BS', Book: 'B', Registry: 'R', Section: 'S', Folio: 'F' } }, 'collection BS, book B, registry R, section S, folio F'],
    [{ SourceReference: {} }, null],
    [{ SourceReference: 'aktenummer 3' }, null],
    [null, null],
  ])('archiveReference(%j) is %j', (source, reference) => {
    expect(archiveReference(source)).toBe(reference)
  })
})
