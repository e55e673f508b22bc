import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { seedScans } from './testing/transcriptFixture'
import { loadTranscriptContext, transcriptFieldKnown, transcriptFieldsRequest, type TranscriptFieldPayload } from '.'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)
const now = new Date('2026-12-14T12:00:00Z')

const transcript = (mediaId: string, text: string) => ({ id: `t-${mediaId}`, target_type: 'media', target_id: mediaId, field: 'ai:transcript', text, sort_order: 0 })

beforeEach(async () => {
  await seedScans(tree.db)
  // Piet is added to the marriage scan: protected, he must get no reference.
  await insertRows(tree.db, [
    ['media_links', [{ id: 'l-9', media_id: 'marriage', target_type: 'person', target_id: 'piet', sort_order: 0 }]],
    [
      'notes',
      [
        transcript('marriage', 'Transcriptie door Claude Sonnet 5.5 op 1 december 2026; hulpmiddel, geen bron.\n\nJan de Vries en Aaltje Bakker\ngetuige Piet Jansen [?]'),
        transcript('piet-scan', 'Piet Jansen geboren'),
      ],
    ],
  ])
})

describe('the context of a transcript', () => {
  it('numbers the unprotected persons and takes the first event none of whose owners is protected', async () => {
    const context = await loadTranscriptContext(tree.db, 'marriage', now)
    expect(context).toMatchObject({ noteId: 't-marriage', mediaId: 'marriage', fact: { id: 'f-marr', type: 'MARR', year: 1858 } })
    expect([...context!.persons]).toEqual([
      ['P1', 'jan'],
      ['P2', 'aaltje'],
    ])
    const onlyProtected = await loadTranscriptContext(tree.db, 'piet-scan', now)
    expect([onlyProtected?.persons.size, onlyProtected?.fact]).toEqual([0, null])
    expect(await loadTranscriptContext(tree.db, 'register', now)).toBeNull()
  })

  it('sends the lines without the header, the persons by reference and the event, with the protected person left out', async () => {
    const context = (await loadTranscriptContext(tree.db, 'marriage', now))!
    const { request } = await transcriptFieldsRequest(tree.db, context, { now, model: 'claude-sonnet-5-5' })
    const sent = JSON.parse(request.payload.text)
    expect(sent.persons).toEqual([
      { ref: 'P1', name: 'Jan de Vries', sex: 'M' },
      { ref: 'P2', name: 'Aaltje Bakker', sex: 'F' },
    ])
    expect(sent.event).toEqual({ ref: 'F1', type: 'MARR', year: 1858 })
    expect(sent.transcript).toMatch(/^Jan de Vries en Aaltje Bakker\ngetuige .+ \[\?\]$/)
    expect(request.payload.text).not.toMatch(/Piet|Jansen|Transcriptie door/)
    expect([request.maxOutputTokens, request.temperature]).toEqual([1500, 0])
  })
})

describe('what the tree knows already', () => {
  const base = { noteId: 't-marriage', mediaId: 'marriage', personId: 'jan', factId: null, value: '' }
  const fact = (factType: string, more: Partial<TranscriptFieldPayload> = {}): TranscriptFieldPayload => ({ ...base, targetField: 'fact', factType, ...more })
  it.each([
    ['the trade Jan has', true, fact('OCCU', { value: ' Smid ' })],
    ['another trade', false, fact('OCCU', { value: 'bakker' })],
    ['a residence by its place', true, fact('RESI', { place: 'bolsward' })],
    ['a residence by its description', true, fact('RESI', { value: 'Woonde bij Piet Jansen' })],
    ['a residence elsewhere', false, fact('RESI', { value: 'Sneek', place: 'Sneek' })],
    ['a birth without a date', true, fact('BIRT')],
    ['a birth in the known year', true, fact('BIRT', { date: '1833-03' })],
    ['a birth in another year', false, fact('BIRT', { date: '1834' })],
    ['a burial Jan does not have', false, fact('BURI')],
    ['a known witness of the marriage', true, { ...base, targetField: 'witness', factId: 'f-marr', personId: null, value: 'sjoerd bakker' }],
    ['another witness', false, { ...base, targetField: 'witness', factId: 'f-marr', personId: null, value: 'Sjoerd' }],
    ['a source cited on the birth', true, { ...base, targetField: 'source', factId: 'f-birth', personId: null, value: 'bs geboorte sneek' }],
    ['that source on the person instead', false, { ...base, targetField: 'source', value: 'BS Geboorte Sneek' }],
  ] as [string, boolean, TranscriptFieldPayload][])('%s is known: %s', async (_case, known, payload) => {
    expect(await transcriptFieldKnown(tree.db, payload)).toBe(known)
  })
})
