import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { AiError } from '../core/AiError'
import type { AiSettings } from '../core/settings'
import { fragmentHash } from '../noteFields/fragments'
import { fakeProvider, type FakeProvider } from '../providers/testing/fakeProvider'
import { acceptAiProposal, getAiProposal, listAiProposals } from '../proposals'
import { testFeatureContext } from '../stores/testing/featureContext'
import { seedScans } from './testing/transcriptFixture'
import { proposeTranscriptFields } from '.'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)
const now = new Date('2026-12-14T12:00:00Z')

// Jan's baptism register, linked to his birth (F1); Piet, protected, is named as godfather.
const lines = ['Anno 1833 den 10 maart is gedoopt', 'Jan, zoon van Hendrik de Vries, smid', 'wonende te Harlingen', 'begraven te SNEEK', 'peter Piet Jansen', 'getuige Grietje Postma [?]', 'Doopboek Sneek']
const text = ['Transcriptie door Claude Sonnet 5.5 op 1 december 2026; hulpmiddel, geen bron. Onzekere regels eindigen op [?].', '', ...lines].join('\n')

beforeEach(async () => {
  await seedScans(tree.db)
  const note = (id: string, mediaId: string, body: string) => ({ id, target_type: 'media', target_id: mediaId, field: 'ai:transcript', text: body, sort_order: 0 })
  await insertRows(tree.db, [['notes', [note('t-register', 'register', text), note('t-piet', 'piet-scan', 'Piet Jansen geboren')]]])
})

const item = (fragment: string, targetField: string, value: string, more: Record<string, unknown> = {}) => ({ fragment, targetField, value, confidence: 0.8, ...more })
const good = [
  item('is gedoopt', 'fact', '', { person: 'P1', factType: 'BAPM', date: '1833-03-10' }),
  item('wonende te Harlingen', 'fact', 'arbeider', { person: 'P1', factType: 'RESI', place: 'Harlingen' }),
  item('begraven te SNEEK', 'fact', '', { person: 'P1', factType: 'BURI', place: 'sneek' }),
  item('getuige Grietje Postma', 'witness', 'Grietje Postma', { confidence: 0.4 }),
  item('Doopboek  Sneek', 'source', 'Doopboek Sneek', { confidence: 3 }),
]
const known = [item('smid', 'fact', 'Smid', { person: 'P1', factType: 'OCCU' }), item('is gedoopt', 'fact', '', { person: 'P1', factType: 'BIRT', date: '1833' })]
const broken = [item('Anno 1833', 'fact', '', { person: 'P1', factType: 'BIRT', date: '1833-02-30' }), 'not an item']
const answer = { proposals: [...good, ...known, ...broken] }

const context = (provider: FakeProvider, more: Partial<AiSettings> = {}) => testFeatureContext(tree, provider, now, more)
const runs = () => tree.db.query('SELECT feature, status, error FROM ai_runs')
const usage = () => tree.db.query('SELECT feature FROM ai_usage')

describe('proposing fields from a transcript', () => {
  it('sends the redacted transcript once and keeps each new, usable item as a proposal on its fragment', async () => {
    const provider = fakeProvider([answer])
    const asked: string[] = []
    const result = await proposeTranscriptFields(context(provider), { mediaId: 'register', confirm: async (confirmation) => (asked.push(confirmation.payload), true) })
    expect(result).toMatchObject({ status: 'done', skippedDuplicate: known.length, rejectedInvalid: broken.length })
    expect(result.proposalIds).toHaveLength(good.length)
    const [request] = provider.requests
    expect(asked).toEqual([request.payload.text])
    for (const secret of ['Piet', 'Jansen', '2000']) expect(request.payload.text).not.toContain(secret)
    expect(JSON.parse(request.payload.text)).toMatchObject({ persons: [{ ref: 'P1', name: 'Jan de Vries', sex: 'M' }], event: { ref: 'F1', type: 'BIRT', year: 1833 } })
    expect(await runs()).toEqual([{ feature: 'transcribeFields', status: 'done', error: null }])

    const stored = (await listAiProposals(tree.db, { kind: 'transcriptField' })).reverse()
    expect(stored.map((row) => [row.id, row.target_type, row.target_id, row.confidence, row.run_id])).toEqual([
      [result.proposalIds[0], 'person', 'jan', 0.8, result.runId],
      [result.proposalIds[1], 'person', 'jan', 0.8, result.runId],
      [result.proposalIds[2], 'person', 'jan', 0.8, result.runId],
      [result.proposalIds[3], 'fact', 'f-birth', 0.4, result.runId],
      [result.proposalIds[4], 'fact', 'f-birth', 1, result.runId],
    ])
    const base = { noteId: 't-register', mediaId: 'register' }
    expect(stored.map((row) => JSON.parse(row.payload_json))).toEqual([
      { ...base, targetField: 'fact', personId: 'jan', factId: null, value: '', factType: 'BAPM', date: '1833-03-10' },
      { ...base, targetField: 'fact', personId: 'jan', factId: null, value: 'arbeider', factType: 'RESI', place: 'Harlingen' },
      { ...base, targetField: 'fact', personId: 'jan', factId: null, value: '', factType: 'BURI', place: 'sneek' },
      { ...base, targetField: 'witness', personId: null, factId: 'f-birth', value: 'Grietje Postma' },
      { ...base, targetField: 'source', personId: null, factId: 'f-birth', value: 'Doopboek Sneek' },
    ])
    const start = text.indexOf('Doopboek Sneek')
    expect(JSON.parse(stored[4].evidence_json!)).toEqual({ ...base, region: null, fragment: 'Doopboek Sneek', fragmentHash: fragmentHash('Doopboek Sneek'), span: [start, start + 14] })

    // The same answer again proposes nothing: every item is known now.
    const again = await proposeTranscriptFields(context(fakeProvider([answer])), { mediaId: 'register' })
    expect(again).toMatchObject({ status: 'done', proposalIds: [], skippedDuplicate: good.length + known.length, rejectedInvalid: broken.length })
  })

  it.each([
    ['a file without a transcript', 'recent', 'noTranscript'],
    ['a transcript linked only to a protected person', 'piet-scan', 'noTarget'],
  ])('sends nothing for %s', async (_case, mediaId, status) => {
    const provider = fakeProvider([answer])
    expect(await proposeTranscriptFields(context(provider), { mediaId, confirm: async () => true })).toMatchObject({ status, runId: null, proposalIds: [] })
    expect([provider.requests, await runs()]).toEqual([[], []])
  })

  it('sends nothing after a no or above the budget', async () => {
    const provider = fakeProvider([answer])
    expect(await proposeTranscriptFields(context(provider), { mediaId: 'register', confirm: async () => false })).toMatchObject({ status: 'declined', runId: null })
    await expect(proposeTranscriptFields(context(provider, { monthlyBudgetEur: 0.0001 }), { mediaId: 'register' })).rejects.toEqual(
      new AiError('budget', 'monthly budget: €0.00 left'),
    )
    expect([provider.requests, await runs()]).toEqual([[], []])
  })

  it('books an answer without a list of proposals as a failed run, with its usage', async () => {
    await expect(proposeTranscriptFields(context(fakeProvider([{ lines: [] }])), { mediaId: 'register' })).rejects.toEqual(new AiError('bad_response', 'no proposals in the answer'))
    expect([await runs(), await usage()]).toEqual([[{ feature: 'transcribeFields', status: 'failed', error: 'bad_response' }], [{ feature: 'transcribeFields' }]])
    expect(await listAiProposals(tree.db)).toEqual([])
  })
})

describe('accepting a transcript proposal', () => {
  const propose = async () => (await proposeTranscriptFields(context(fakeProvider([{ proposals: good }])), { mediaId: 'register' })).proposalIds

  it('adds the fact, witness or citation, says where it came from, links the file and marks the fragment; undo takes it back', async () => {
    const ids = await propose()
    const before = await tree.db.query('SELECT COUNT(*) AS n FROM facts')
    for (const id of ids) expect(await acceptAiProposal(tree.bus, tree.db, id)).toEqual({ applied: true, status: 'accepted' })

    const facts = await tree.db.query(
      `SELECT f.type, f.date1, f.place_id, f.description, n.text AS note FROM facts f LEFT JOIN notes n ON n.target_type = 'fact' AND n.target_id = f.id
       WHERE f.owner_id = 'jan' AND f.type IN ('BAPM', 'BURI') OR f.description = 'arbeider, Harlingen' ORDER BY f.type`,
    )
    expect(facts).toEqual([
      { type: 'BAPM', date1: '1833-03-10', place_id: null, description: null, note: 'Uit transcriptie: "is gedoopt"' },
      { type: 'BURI', date1: null, place_id: 'sneek', description: null, note: 'Uit transcriptie: "begraven te SNEEK"' },
      { type: 'RESI', date1: null, place_id: null, description: 'arbeider, Harlingen', note: 'Uit transcriptie: "wonende te Harlingen"' },
    ])
    expect(await tree.db.query("SELECT name_text, role, note FROM fact_participants WHERE fact_id = 'f-birth' AND role = 'witness'")).toEqual([
      { name_text: 'Grietje Postma', role: 'witness', note: 'getuige Grietje Postma' },
    ])
    expect(await tree.db.query("SELECT s.title, c.text FROM citations c JOIN sources s ON s.id = c.source_id WHERE c.target_id = 'f-birth' AND c.text IS NOT NULL")).toEqual([
      { title: 'Doopboek Sneek', text: 'Doopboek Sneek' },
    ])
    // The file is linked once to each new record: three facts and the source, beside its own link to the birth.
    expect(await tree.db.query("SELECT target_type, COUNT(*) AS n FROM media_links WHERE media_id = 'register' GROUP BY target_type ORDER BY target_type")).toEqual([
      { target_type: 'fact', n: 4 },
      { target_type: 'source', n: 1 },
    ])
    expect((await tree.db.query("SELECT fragment_text FROM ai_note_marks WHERE note_id = 't-register' ORDER BY span_start")).map((mark) => mark.fragment_text)).toEqual([
      'is gedoopt',
      'wonende te Harlingen',
      'begraven te SNEEK',
      'getuige Grietje Postma',
      'Doopboek Sneek',
    ])

    for (const _id of ids) await tree.bus.undo()
    expect(await tree.db.query('SELECT COUNT(*) AS n FROM facts')).toEqual(before)
    expect(await tree.db.query('SELECT * FROM ai_note_marks')).toEqual([])
    expect(await tree.db.query("SELECT COUNT(*) AS n FROM media_links WHERE media_id = 'register'")).toEqual([{ n: 1 }])
  })

  it('does not link the file again where it is linked already', async () => {
    const [, , , , sourceProposal] = await propose()
    await insertRows(tree.db, [
      ['sources', [{ id: 's-doop', title: 'doopboek sneek' }]],
      ['media_links', [{ id: 'l-doop', media_id: 'register', target_type: 'source', target_id: 's-doop', sort_order: 5 }]],
    ])
    expect(await acceptAiProposal(tree.bus, tree.db, sourceProposal)).toEqual({ applied: true, status: 'accepted' })
    expect(await tree.db.query("SELECT target_id FROM media_links WHERE media_id = 'register' AND target_type = 'source'")).toEqual([{ target_id: 's-doop' }])
    expect(await tree.db.query("SELECT source_id FROM citations WHERE text = 'Doopboek Sneek'")).toEqual([{ source_id: 's-doop' }])
  })

  const sql = (statement: string) => () => tree.db.executeBatch([{ sql: statement, params: [] }])
  it.each([
    ['its fragment was edited out of the transcript', sql("UPDATE notes SET text = 'Anno 1833' WHERE id = 't-register'")],
    ['its person was deleted', sql("DELETE FROM persons WHERE id = 'jan'")],
    ['the file was deleted', sql("DELETE FROM media WHERE id = 'register'")],
    ['its content was entered meanwhile', () => insertRows(tree.db, [['facts', [{ id: 'f-bapm', owner_type: 'person', owner_id: 'jan', type: 'BAPM' }]]])],
  ])('goes stale when %s', async (_case, change) => {
    const [bapm] = await propose()
    await change()
    expect(await acceptAiProposal(tree.bus, tree.db, bapm)).toEqual({ applied: false, status: 'stale' })
    expect((await getAiProposal(tree.db, bapm))?.status).toBe('stale')
    expect(await tree.db.query('SELECT * FROM ai_note_marks')).toEqual([])
  })
})
