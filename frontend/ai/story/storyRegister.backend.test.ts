import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { protectedPersonIds } from '@/records/privacy'
import { buildStoryRegister, storyRefusal, type RegisterOptions } from './storyRegister'
import { seedStoryFamily } from './testing/storyFixture'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const now = new Date('2026-12-17T12:00:00Z')
let protectedIds: Set<string>
beforeEach(async () => {
  await seedStoryFamily(tree.db)
  protectedIds = await protectedPersonIds(tree.db, { now })
})

const build = (personId: string, options: Partial<RegisterOptions> = {}) =>
  buildStoryRegister(tree.db, personId, { language: 'nl', history: true, mode: 'pseudonym', protectedIds, ...options })

describe('the register of a life story', () => {
  it('numbers parents, the dated life, undated facts and partners without facts, with history and what is unknown', async () => {
    expect(protectedIds).toEqual(new Set(['piet', 'anna']))
    const built = await build('jan')
    expect(built?.register).toEqual({
      language: 'nl',
      subject: { name: 'Jan de Vries', sex: 'M', born: 1833, died: 1901 },
      facts: [
        { ref: 'F1', what: 'Ouders', persons: [{ role: 'vader', name: 'Hendrik de Vries' }, { role: 'moeder', name: 'Grietje Postma' }] },
        {
          ref: 'F2',
          what: 'Geboorte',
          date: '3 maart 1833',
          year: 1833,
          age: 0,
          place: 'Sneek, Friesland',
          sources: ['BS Geboorte Sneek, akte 12', 'DTB Sneek'],
        },
        {
          ref: 'F3',
          what: 'Huwelijk',
          date: '1 mei 1858',
          year: 1858,
          age: 25,
          place: 'Sneek, Friesland',
          persons: [{ role: 'partner', name: 'Aaltje Bakker' }, { role: 'getuige', name: 'Sjoerd Bakker' }],
        },
        { ref: 'F4', what: 'Geboorte van een kind', date: '1 juni 1860', year: 1860, age: 27, place: 'Bolsward, Friesland', persons: [{ role: 'kind', name: 'Klaas de Vries' }] },
        { ref: 'F5', what: 'Adres', date: '1870', year: 1870, age: 36, place: 'Bolsward, Friesland', description: 'woonde bij Piet Jansen' },
        { ref: 'F6', what: 'Overlijden', date: '1901', year: 1901, age: 67, cause: 'longontsteking' },
        { ref: 'F7', what: 'Geboorte van een kind', year: 2005, persons: [{ role: 'kind', protected: true }] },
        { ref: 'F8', what: 'Beroep', description: 'smid' },
        { ref: 'F9', what: 'Partner', persons: [{ role: 'partner', protected: true }] },
      ],
      history: [
        { ref: 'H1', event: 'Choleraepidemie', years: '1832–1833', description: 'Eerste grote cholera-uitbraak in de Nederlanden.', verified: false },
        { ref: 'H2', event: 'Eerste spoorlijn', years: '1839', description: 'De eerste trein rijdt tussen Amsterdam en Haarlem.', verified: false },
        { ref: 'H3', event: 'Scheiding Nederland en België', years: '1839', description: 'Met het Verdrag van Londen erkent Nederland België.', verified: false },
        { ref: 'H4', event: 'Aardappelziekte en hongersnood', years: '1845–1847', description: 'Mislukte aardappeloogsten brengen honger en hoge prijzen.', verified: false },
        { ref: 'H5', event: 'Choleraepidemie', years: '1848–1849', description: 'Nieuwe cholera-uitbraak met duizenden doden.', verified: false },
        { ref: 'H6', event: 'Grondwet van 1848', years: '1848', description: 'Thorbecke legt de parlementaire democratie vast.', verified: false },
        { ref: 'H7', event: 'Choleraepidemie', years: '1866–1867', description: 'De zwaarste cholera-uitbraak van de eeuw.', verified: false },
        { ref: 'H8', event: 'Kinderwetje van Van Houten', years: '1874', description: 'Verbod op fabrieksarbeid door kinderen onder de twaalf jaar.', verified: false },
      ],
      unknown: ['plaats van overlijden'],
    })
    expect(built?.refs.map((ref) => [ref.ref, ref.kind, ref.eventId ?? ref.factId])).toEqual([
      ['F1', 'relation', null],
      ['F2', 'fact', 'f-birth'],
      ['F3', 'fact', 'f-marr'],
      ['F4', 'fact', 'b-klaas'],
      ['F5', 'fact', 'f-resi'],
      ['F6', 'fact', 'f-death'],
      ['F7', 'fact', 'b-anna'],
      ['F8', 'fact', 'f-occu'],
      ['F9', 'relation', null],
      ['H1', 'history', 'cholera-1832'],
      ['H2', 'history', 'eerste-spoorlijn'],
      ['H3', 'history', 'verdrag-londen'],
      ['H4', 'history', 'aardappelziekte'],
      ['H5', 'history', 'cholera-1849'],
      ['H6', 'history', 'grondwet-1848'],
      ['H7', 'history', 'cholera-1866'],
      ['H8', 'history', 'kinderwetje'],
    ])
  })

  it.each<[string, Partial<RegisterOptions>, (register: NonNullable<Awaited<ReturnType<typeof build>>>['register']) => unknown, unknown]>([
    ['leaves protected persons out in the mode omit, with their partner entry and child birth', { mode: 'omit' }, (r) => r.facts.map((f) => f.what), [
      'Ouders',
      'Geboorte',
      'Huwelijk',
      'Geboorte van een kind',
      'Adres',
      'Overlijden',
      'Beroep',
    ]],
    ['writes English words and dates', { language: 'en' }, (r) => [r.facts[0].persons, r.facts[2].date, r.facts[2].persons?.[1], r.unknown], [
      [{ role: 'father', name: 'Hendrik de Vries' }, { role: 'mother', name: 'Grietje Postma' }],
      '1 may 1858',
      { role: 'witness', name: 'Sjoerd Bakker' },
      ['place of death'],
    ]],
    ['has no history without the option', { history: false }, (r) => r.history, []],
  ])('%s', async (_case, options, pick, expected) => {
    expect(pick((await build('jan', options))!.register)).toEqual(expected)
  })

  it('lists a missing place, a missing death and missing parents as unknown', async () => {
    const built = await build('aaltje')
    expect(built?.register.unknown).toEqual(['geboorteplaats', 'overlijden', 'ouders'])
    const klaas = await build('klaas', { language: 'en' })
    expect(klaas?.register.unknown).toEqual(['death'])
    expect(klaas?.register.facts[0]).toEqual({ ref: 'F1', what: 'Parents', persons: [{ role: 'father', name: 'Jan de Vries' }] })
  })

  it('refuses a missing or protected person, and gives no register for a missing one', async () => {
    expect(await storyRefusal(tree.db, 'jan', now)).toBeNull()
    expect(await storyRefusal(tree.db, 'piet', now)).toBe('living')
    expect(await storyRefusal(tree.db, 'nobody', now)).toBe('missing')
    expect(await build('nobody')).toBeNull()
  })
})
