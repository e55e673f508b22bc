import { describe, expect, it } from 'vitest'
import { protectionRegistryOf, type RegistryNameRow } from './protectionRegistry'
import { Redactor } from './redactor'
import { sentenceSpans } from './sentences'

const jan: RegistryNameRow = { person_id: 'jan', given: 'Jan', prefix: 'van', surname: 'Dijk' }
const anna: RegistryNameRow = { person_id: 'anna', given: 'Anna', surname: 'Bos' }
const registry = protectionRegistryOf(
  new Set(['jan', 'anna', 'nameless']),
  [jan, { person_id: 'jan', given: 'Johannes', surname: 'Dijk' }, anna, { person_id: 'free', given: 'Piet', surname: 'Vrij' }],
  [{ person_id: 'anna', name_text: 'Anna Bos-de Wit' }],
)

describe('Redactor in pseudonym mode', () => {
  it('puts one pseudonym per person in place of every form of the name, in order of first use', () => {
    const redactor = new Redactor(registry)
    const note = 'Brief van ANNA  BOS aan Jan van Dijk; Dijk, Jan en Johannes Dijk antwoordden. Anna Bos-de Wit tekende.'
    expect(redactor.scrub(note)).toBe('Brief van Persoon A aan Persoon B; Persoon B en Persoon B antwoordden. Persoon A tekende.')
    expect(Object.fromEntries(redactor.pseudonyms)).toEqual({ 'Persoon A': 'Anna Bos', 'Persoon B': 'Jan van Dijk' })
  })

  it('leaves a lone given name or surname, a longer word and unprotected persons alone', () => {
    const text = 'Jan en Dijk zagen Jan van Dijkstra en Piet Vrij.'
    expect(new Redactor(registry).scrub(text)).toBe(text)
  })

  it('gives text without a protected name back untouched, blanks as none', () => {
    const redactor = new Redactor(registry)
    expect(redactor.scrub('  niets bijzonders  ')).toBe('  niets bijzonders  ')
    for (const blank of ['', '   ', null, 12]) expect(redactor.scrub(blank)).toBeNull()
  })

  it('counts persons and places apart, and a person without a name stands for the pseudonym', () => {
    const redactor = new Redactor(registry)
    const persons = Array.from({ length: 28 }, (_, i) => redactor.personPseudonym(i === 0 ? 'nameless' : `p${i}`))
    expect([persons[0], persons[25], persons[26], persons[27]]).toEqual(['Persoon A', 'Persoon Z', 'Persoon AA', 'Persoon AB'])
    expect(redactor.personPseudonym('nameless')).toBe('Persoon A')
    expect(redactor.placePseudonym('Leeuwarden')).toBe('Plaats A')
    expect(redactor.placePseudonym('Sneek')).toBe('Plaats B')
    expect(redactor.placePseudonym('Leeuwarden')).toBe('Plaats A')
    expect(redactor.pseudonyms.get('Persoon A')).toBe('Persoon A')
    expect(redactor.pseudonyms.get('Plaats B')).toBe('Sneek')
  })
})

describe('Redactor with the dates and places of protected persons', () => {
  const dated = protectionRegistryOf(new Set(['jan', 'anna']), [jan, anna], [], [
    { person_id: 'jan', date1: '1990-04-01', date2: null, place_name: 'Leeuwarden' },
    { person_id: 'jan', date1: '2015-06', date2: null, place_name: 'Sneek' },
    { person_id: 'anna', date1: '1992-11-30', date2: '1993-01-02', place_name: null },
    { person_id: 'free', date1: '1850-03-12', date2: null, place_name: 'Dokkum' },
  ])

  it.each([
    ['a full date in any written form, wherever it stands', 'Op 1 april 1990 of 1-4-1990 (1990-04-01) gebeurde het.', 'Op Datum A of Datum A (Datum A) gebeurde het.'],
    ['the places of the person named, in the same sentence only', 'Jan van Dijk woont in Leeuwarden. Leeuwarden is mooi.', 'Persoon A woont in Plaats A. Leeuwarden is mooi.'],
    ['not the places of another protected person', 'Anna Bos reisde van Leeuwarden naar Sneek.', 'Persoon A reisde van Leeuwarden naar Sneek.'],
    ['both dates of a range, one pseudonym each', 'Tussen 30 nov 1992 en 2 jan 1993.', 'Tussen Datum A en Datum B.'],
    ['not a month or a year, nor a free person’s date', 'In april 1990, in 2015, op 12-3-1850 in Dokkum.', 'In april 1990, in 2015, op 12-3-1850 in Dokkum.'],
  ])('replaces %s', (_case, text, expected) => {
    expect(new Redactor(dated).scrub(text)).toBe(expected)
  })

  it('lets the first written form stand for the date, and counts dates apart', () => {
    const redactor = new Redactor(dated)
    expect(redactor.scrub('Jan van Dijk, geboren 1 APRIL 1990 te Leeuwarden, en 1990-04-01.')).toBe('Persoon A, geboren Datum A te Plaats A, en Datum A.')
    expect(Object.fromEntries(redactor.pseudonyms)).toEqual({ 'Persoon A': 'Jan van Dijk', 'Datum A': '1 APRIL 1990', 'Plaats A': 'Leeuwarden' })
  })

  it('drops the sentences that hold a protected date in omit mode', () => {
    expect(new Redactor(dated, 'omit').scrub('Geboren 1-4-1990. Verhuisd naar Leeuwarden.')).toBe('Verhuisd naar Leeuwarden.')
  })
})

describe('Redactor in omit mode', () => {
  it.each([
    ['drops every sentence that names a protected person', 'Jan van Dijk kwam. Piet bleef!  Anna Bos ging? Klaar', 'Piet bleef! Klaar'],
    ['cuts at semicolons and line breaks', 'Eerst dit;\nJan van Dijk kwam\nDaarna dat', 'Eerst dit; Daarna dat'],
    ['drops both sentences a name runs across', 'Hij heette Jan.\nvan Dijk kwam later. Rest.', 'Rest.'],
    ['gives none when every sentence goes', 'Jan van Dijk. Anna Bos.', null],
  ])('%s', (_case, text, expected) => {
    const extra = protectionRegistryOf(new Set(['jan']), [{ person_id: 'jan', given: 'Jan.', surname: 'van Dijk' }], [])
    const both = new Map([...registry.forms, ...extra.forms])
    const redactor = new Redactor({ ...registry, forms: both }, 'omit')
    expect(redactor.scrub(text)).toBe(expected)
    expect(redactor.pseudonyms.size).toBe(0)
  })

  it('sentences end after their stop and leave out the white space that follows', () => {
    const text = ' Een. Twee!\r\nDrie'
    expect(sentenceSpans(text).map((span) => text.slice(span.start, span.end))).toEqual([' Een.', 'Twee!', 'Drie'])
  })
})
