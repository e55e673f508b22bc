import { describe, expect, it } from 'vitest'
import { fragmentHash } from '../noteFields/fragments'
import { checkTranscriptFieldItems, transcriptFieldKey, type TranscriptRefusal } from './checkTranscriptFieldItems'
import type { TranscriptContext } from './queries/transcriptContext'

const text = 'Anno 1850 den 3 februari gedoopt Jan,\nzoon van Hendrik, smid\nwonende te Harlingen\ngetuige Grietje Postma [?]'
const withEvent: TranscriptContext = { noteId: 'n-1', text, mediaId: 'm-1', persons: new Map([['P1', 'jan'], ['P2', 'hendrik']]), fact: { id: 'f-1', type: 'BAPM', year: 1850 } }
const withoutEvent: TranscriptContext = { ...withEvent, fact: null }

const fact = (more: Record<string, unknown>) => ({ fragment: 'gedoopt Jan', targetField: 'fact', person: 'P1', factType: 'BAPM', value: '', confidence: 0.9, ...more })

describe('checking the items of an answer', () => {
  it.each([
    ['a year', fact({ date: '1850' }), null],
    ['a month', fact({ date: '1850-02' }), null],
    ['the last day of a month', fact({ date: ' 1850-02-28 ' }), null],
    ['a day past the end of the month', fact({ date: '1850-02-30' }), 'date'],
    ['a year under 800 written with a leading zero', fact({ date: '0799' }), 'date'],
    ['a date without leading zeros', fact({ date: '1850-2-3' }), 'date'],
    ['a trade without a value', fact({ factType: 'OCCU' }), 'value'],
    ['a residence with only a place', fact({ factType: 'resi', place: 'Harlingen', fragment: 'wonende te Harlingen' }), null],
    ['a residence with neither value nor place', fact({ factType: 'RESI' }), 'value'],
    ['a fact type outside the seven', fact({ factType: 'MARR' }), 'factType'],
    ['a fact without a person', fact({ person: '' }), 'person'],
    ['a person reference the context lacks', fact({ person: 'P3' }), 'person'],
    ['a fragment of 301 characters', fact({ fragment: 'x'.repeat(301) }), 'fragment'],
    ['a fragment not in the transcript', fact({ fragment: 'begraven' }), 'fragment'],
    ['a fragment of one character', fact({ fragment: 'J' }), 'fragment'],
    ['a value over 200 characters', fact({ factType: 'OCCU', value: 'smid'.repeat(51) }), 'value'],
    ['another target field', fact({ targetField: 'religion' }), 'field'],
    ['an item without a fragment', { targetField: 'fact', value: 'x' }, 'shape'],
    ['no object', 'smid', 'shape'],
    ['a witness without a name', { fragment: 'getuige', targetField: 'witness', value: ' ', confidence: 1 }, 'value'],
  ] as [string, unknown, TranscriptRefusal | null][])('%s: %s', (_case, item, reason) => {
    const checked = checkTranscriptFieldItems({ proposals: [item] }, withEvent)
    expect(checked.invalid.map((refused) => refused.reason)).toEqual(reason === null ? [] : [reason])
    expect(checked.valid).toHaveLength(reason === null ? 1 : 0)
  })

  it.each([
    ['a witness without an event', withoutEvent, { fragment: 'getuige Grietje Postma', targetField: 'witness', value: 'Grietje Postma' }, 'target'],
    ['a source without a person or an event', { ...withoutEvent, persons: new Map() }, { fragment: 'Anno 1850', targetField: 'source', value: 'Doopboek' }, 'target'],
  ] as const)('refuses %s', (_case, context, item, reason) => {
    expect(checkTranscriptFieldItems({ proposals: [{ ...item, confidence: 1 }] }, context).invalid.map((refused) => refused.reason)).toEqual([reason])
  })

  it('finds a fragment across line breaks, and ties each field to its person or the event', () => {
    const answer = {
      proposals: [
        { ...fact({ factType: 'occu', value: ' smid ', person: 'P2', fragment: 'Jan, zoon  van Hendrik, smid', confidence: Number.NaN }) },
        { fragment: 'Grietje Postma', targetField: 'witness', person: 'P1', value: 'Grietje Postma', confidence: 1.7 },
        { fragment: 'Anno 1850', targetField: 'source', value: 'Doopboek', confidence: 0.4 },
      ],
    }
    const withEventChecked = checkTranscriptFieldItems(answer, withEvent)
    expect(withEventChecked.valid.map(({ payload, confidence }) => [payload, confidence])).toEqual([
      [{ noteId: 'n-1', mediaId: 'm-1', targetField: 'fact', personId: 'hendrik', factId: null, value: 'smid', factType: 'OCCU' }, 0],
      [{ noteId: 'n-1', mediaId: 'm-1', targetField: 'witness', personId: null, factId: 'f-1', value: 'Grietje Postma' }, 1],
      [{ noteId: 'n-1', mediaId: 'm-1', targetField: 'source', personId: null, factId: 'f-1', value: 'Doopboek' }, 0.4],
    ])
    const found = 'Jan,\nzoon van Hendrik, smid'
    const start = text.indexOf(found)
    expect(withEventChecked.valid[0].evidence).toEqual({ mediaId: 'm-1', region: null, noteId: 'n-1', fragment: found, fragmentHash: fragmentHash(found), span: [start, start + found.length] })
    // Without an event, a source without a person reference goes to the first person.
    expect(checkTranscriptFieldItems(answer, withoutEvent).valid.at(-1)!.payload).toMatchObject({ targetField: 'source', personId: 'jan', factId: null })
  })

  it('refuses an answer without a list of proposals as a whole', () => {
    expect(checkTranscriptFieldItems({ lines: [] }, withEvent)).toEqual({ valid: [], invalid: [{ reason: 'shape', item: { lines: [] } }] })
  })

  it('keys a proposal by its fragment and content, with the value compared case-blind', () => {
    const payload = { noteId: 'n-1', mediaId: 'm-1', targetField: 'fact' as const, personId: 'jan', factId: null, value: ' Smid ', factType: 'OCCU' }
    expect(transcriptFieldKey(payload, 'h')).toBe('n-1|h|fact|OCCU|smid|jan|')
    expect(transcriptFieldKey({ ...payload, value: 'SMID', date: '1850' }, 'h')).toBe('n-1|h|fact|OCCU|smid|jan|1850')
  })
})
