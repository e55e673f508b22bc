import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { acceptAiProposal, getAiProposal, rejectProposal } from '@/ai/proposals'
import { insertRows } from '@/records/testing/recordRows'
import { fullDump } from '@/search/testing/fullDump'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import '..'
import type { ArchiveRecord } from '../archiveRecord'
import { searchRecord } from '../testing/archiveAnswers'
import { proposeArchiveRecord } from './proposeArchiveRecord'
import { archiveAttribution } from './recordRules'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

beforeEach(async () => {
  await insertRows(tree.db, [
    ['places', [{ id: 'lwd', name: 'Leeuwarden' }]],
    ['persons', [{ id: 'jan', sex: 'M' }]],
    ['names', [{ id: 'n1', person_id: 'jan', given: 'Jan', surname: 'Visser', is_primary: 1 }]],
  ])
})

/** A loaded baptism naming the child, a godmother, the father and a nameless witness. */
const baptism = (more: Partial<ArchiveRecord> = {}): ArchiveRecord =>
  searchRecord({
    persons: [
      { name: 'Jan Visser', role: 'Kind' },
      { name: 'Anna de Vries', role: 'Getuige' },
      { name: 'Pieter Visser', role: 'Vader' },
      { name: 'Klaas Bos', role: 'Peter' },
      { name: '', role: 'Getuige' },
    ],
    roles: ['Kind', 'Getuige', 'Vader', 'Peter', 'Getuige'],
    reference: 'aktenummer 12',
    full: true,
    ...more,
  })

const now = new Date('2026-12-17T10:00:00Z')
const propose = (record: ArchiveRecord, asName = 'Jan Visser') => proposeArchiveRecord(tree.db, 'jan', record, { asName, now })

const proposals = () =>
  tree.db.query<{ id: string; run_id: string; status: string; explanation: string; payload_json: string; evidence_json: string; target_id: string }>(
    "SELECT * FROM ai_proposals WHERE kind = 'archive' ORDER BY created_at, id",
  )
const parts = async () => (await proposals()).map((row) => JSON.parse(row.payload_json) as { part: string; witness?: string; factType?: string })
const accept = (id: string) => acceptAiProposal(tree.bus, tree.db, id)

describe('proposeArchiveRecord', () => {
  it('makes a source, the baptism and one witness part per named godparent when the person is the child', async () => {
    const answer = await propose(baptism())
    expect(answer.existing).toBe(false)
    const rows = await proposals()
    expect(rows.map((row) => row.id)).toEqual(answer.ids)
    expect(rows.map((row) => [JSON.parse(row.payload_json).part, JSON.parse(row.payload_json).witness, row.explanation])).toEqual([
      ['source', undefined, 'DTB Dopen, Leeuwarden, 1849'],
      ['fact', undefined, '1849-03-07, Leeuwarden'],
      ['witness', 'Anna de Vries', 'Getuige'],
      ['witness', 'Klaas Bos', 'Peter'],
    ])
    expect(JSON.parse(rows[2].payload_json)).toEqual({
      part: 'witness',
      personId: 'jan',
      record: {
        archive: 'openarchives',
        holder: 'Historisch Centrum Leeuwarden',
        id: 'a1b2',
        url: 'https://www.openarchieven.nl/frl:a1b2',
        type: 'Doop',
        sourceType: 'DTB Dopen',
        date: { year: 1849, month: 3, day: 7 },
        place: 'Leeuwarden',
        reference: 'aktenummer 12',
      },
      asName: 'Jan Visser',
      role: 'Kind',
      factType: 'BAPM',
      witness: 'Anna de Vries',
    })
    expect(new Set(rows.map((row) => row.evidence_json))).toEqual(
      new Set([JSON.stringify({ recordId: 'a1b2', url: 'https://www.openarchieven.nl/frl:a1b2', archive: 'Historisch Centrum Leeuwarden', terms: archiveAttribution })]),
    )
    expect(await tree.db.query('SELECT id, feature, model, status, input_tokens, cost_eur FROM ai_runs')).toEqual([
      { id: answer.runId, feature: 'archive', model: 'openarchieven', status: 'done', input_tokens: 0, cost_eur: 0 },
    ])
    expect(new Set(rows.map((row) => row.run_id))).toEqual(new Set([answer.runId]))
    // Written past the change log: nothing to undo.
    expect(await tree.db.query('SELECT * FROM changes')).toEqual([])
  })

  it.each([
    ['the person is a godparent', baptism(), 'Anna de Vries'],
    ['the event is a marriage', baptism({ type: 'Huwelijk' }), 'Jan Visser'],
    ['the principal role is unknown', baptism({ persons: [{ name: 'Jan Visser', role: null }, { name: 'Anna de Vries', role: 'Getuige' }] }), 'Jan Visser'],
    ['"kinderen" is no whole word "kind"', baptism({ persons: [{ name: 'Jan Visser', role: 'Kinderen' }] }), 'Jan Visser'],
  ])('makes only the source part when %s', async (_case, record, asName) => {
    await propose(record, asName)
    expect((await parts()).map((part) => part.part)).toEqual(['source'])
  })

  it('takes the first person when the name is not in the record, and a record without persons still gives its source', async () => {
    await propose(baptism({ type: 'Overlijden', persons: [{ name: 'J. Visser', role: 'Overledene' }, { name: 'K. Bos', role: 'Witness' }] }), 'Jan Visser')
    expect((await parts()).map((part) => [part.part, part.factType])).toEqual([
      ['source', undefined],
      ['fact', 'DEAT'],
      ['witness', 'DEAT'],
    ])
    expect(JSON.parse((await proposals())[0].payload_json)).toMatchObject({ asName: 'J. Visser', role: 'Overledene' })
    await proposeArchiveRecord(tree.db, 'jan', baptism({ id: 'other', persons: [] }), { asName: 'Jan Visser', now: new Date('2026-12-17T11:00:00Z') })
    expect((await parts()).map((part) => part.part)).toEqual(['source', 'fact', 'witness', 'source'])
  })

  it('makes nothing new while the record has undecided proposals, and again once all are decided', async () => {
    const first = await propose(baptism())
    expect(await propose(baptism())).toEqual({ runId: first.runId, ids: first.ids, existing: true })
    expect(await proposals()).toHaveLength(4)
    // Another person, or another record, is not held back.
    expect((await propose(baptism({ id: 'a1b2-x' }))).existing).toBe(false)
    for (const id of first.ids) await tree.bus.execute(rejectProposal, { id })
    const again = await propose(baptism())
    expect(again.existing).toBe(false)
    expect(again.ids).toHaveLength(4)
  })
})

describe('accepting archive parts', () => {
  it('writes the source, fact and witness through commands, each undone whole by one undo', async () => {
    const { ids } = await propose(baptism())
    const [source, fact, witness] = ids
    const states = [await fullDump(tree.db)]
    for (const id of [source, fact, witness]) {
      expect(await accept(id)).toEqual({ applied: true, status: 'accepted' })
      states.push(await fullDump(tree.db))
    }
    expect(await tree.db.query('SELECT title, repository, archive_ref, url, note FROM sources')).toEqual([
      {
        title: 'DTB Dopen, Leeuwarden, 1849',
        repository: 'Historisch Centrum Leeuwarden',
        archive_ref: 'aktenummer 12',
        url: 'https://www.openarchieven.nl/frl:a1b2',
        note: archiveAttribution,
      },
    ])
    const citation = `Historisch Centrum Leeuwarden: Doop, 1849-03-07, Leeuwarden. Genoemd als Jan Visser (Kind). ${archiveAttribution}`
    expect(await tree.db.query('SELECT target_type, record_no, url, text FROM citations ORDER BY target_type DESC')).toEqual([
      { target_type: 'person', record_no: 'aktenummer 12', url: 'https://www.openarchieven.nl/frl:a1b2', text: citation },
      { target_type: 'fact', record_no: 'aktenummer 12', url: 'https://www.openarchieven.nl/frl:a1b2', text: citation },
    ])
    const [made] = await tree.db.query<{ id: string }>("SELECT id, type, date_kind, date1, place_id, description FROM facts WHERE owner_id = 'jan'")
    expect(made).toMatchObject({ type: 'BAPM', date_kind: 'exact', date1: '1849-03-07', place_id: 'lwd', description: null })
    expect(await tree.db.query('SELECT fact_id, name_text, role, note FROM fact_participants')).toEqual([
      { fact_id: made.id, name_text: 'Anna de Vries', role: 'witness', note: 'Historisch Centrum Leeuwarden: https://www.openarchieven.nl/frl:a1b2' },
    ])
    expect(await tree.db.query('SELECT COUNT(*) AS n FROM ai_provenance')).not.toEqual([{ n: 0 }])

    for (let step = 3; step > 0; step--) {
      await tree.bus.undo()
      const state = await fullDump(tree.db)
      expect({ ...state, ai_provenance: [], search_index: [] }).toEqual({ ...states[step - 1], ai_provenance: [], search_index: [] })
    }
  })

  it('marks a witness stale before its fact exists, unless the person has that fact of that year', async () => {
    const { ids } = await propose(baptism())
    expect(await accept(ids[2])).toEqual({ applied: false, status: 'stale' })
    await insertRows(tree.db, [['facts', [{ id: 'own', owner_type: 'person', owner_id: 'jan', type: 'BAPM', date_kind: 'exact', date1: '1849-03-08', sort_order: 0 }]]])
    expect(await accept(ids[3])).toEqual({ applied: true, status: 'accepted' })
    expect(await tree.db.query('SELECT fact_id, name_text FROM fact_participants')).toEqual([{ fact_id: 'own', name_text: 'Klaas Bos' }])
    // The same witness, in other letters, is already there.
    await tree.bus.execute(rejectProposal, { id: ids[0] })
    await tree.bus.execute(rejectProposal, { id: ids[1] })
    const again = await propose(baptism({ persons: [{ name: 'Jan Visser', role: 'Kind' }, { name: 'KLAAS BOS', role: 'peter' }] }))
    expect(await accept(again.ids[2])).toEqual({ applied: false, status: 'stale' })
  })

  it.each([
    ['an undated fact of the type', null, 'stale'],
    ['a fact of the record year', '1849', 'stale'],
    ['a fact of another year', '1850-01-01', 'accepted'],
  ])('gives the fact part when the person has %s: %s', async (_case, date1, status) => {
    await insertRows(tree.db, [['facts', [{ id: 'own', owner_type: 'person', owner_id: 'jan', type: 'BAPM', date_kind: date1 ? 'exact' : 'none', date1, sort_order: 0 }]]])
    const { ids } = await propose(baptism())
    expect((await accept(ids[1])).status).toBe(status)
  })

  it('cites an existing source of the address and marks a second person citation stale', async () => {
    const first = await propose(baptism())
    expect((await accept(first.ids[0])).applied).toBe(true)
    for (const id of first.ids.slice(1)) await tree.bus.execute(rejectProposal, { id })
    const second = await propose(baptism())
    expect(await accept(second.ids[0])).toEqual({ applied: false, status: 'stale' })
    expect((await accept(second.ids[1])).applied).toBe(true)
    expect(await tree.db.query('SELECT COUNT(*) AS n FROM sources')).toEqual([{ n: 1 }])
    expect(await tree.db.query('SELECT COUNT(DISTINCT source_id) AS n, COUNT(*) AS citations FROM citations')).toEqual([{ n: 1, citations: 2 }])
  })

  it.each([
    ['a place of the tree in other letters', '  LEEUWARDEN ', 'lwd', null],
    ['a place the tree does not know', 'Dokkum', null, 'Dokkum'],
    ['no place', null, null, null],
  ])('places the new fact at %s', async (_case, place, placeId, description) => {
    const { ids } = await propose(baptism({ place }))
    await accept(ids[1])
    expect(await tree.db.query("SELECT place_id, description FROM facts WHERE owner_id = 'jan'")).toEqual([{ place_id: placeId, description }])
  })

  it.each([
    ['a year, month and day', { year: 1849, month: 3, day: 7 }, 'exact', '1849-03-07'],
    ['a month 13 from a text date', { year: 1849, month: 13, day: 2 }, 'exact', '1849'],
    ['a 31 February', { year: 1849, month: 2, day: 31 }, 'exact', '1849-02'],
    ['no date', null, 'none', null],
  ])('dates the new fact from %s', async (_case, date, dateKind, date1) => {
    const { ids } = await propose(baptism({ date }))
    expect((await accept(ids[1])).applied).toBe(true)
    expect(await tree.db.query("SELECT date_kind, date1 FROM facts WHERE owner_id = 'jan'")).toEqual([{ date_kind: dateKind, date1 }])
  })

  it('marks a part stale when the person is gone or the payload is out of shape', async () => {
    const { ids } = await propose(baptism())
    expect(await accept(ids[0])).toMatchObject({ applied: true })
    await tree.db.executeBatch([{ sql: "DELETE FROM persons WHERE id = 'jan'", params: [] }])
    expect(await accept(ids[1])).toEqual({ applied: false, status: 'stale' })
    await insertRows(tree.db, [['persons', [{ id: 'jan', sex: 'M' }]]])
    for (const edited of [{ part: 'fact', personId: 'jan', record: { id: 'x', url: 'u', holder: 'h' } }, { part: 'mystery' }, null, 'source']) {
      expect(await acceptAiProposal(tree.bus, tree.db, ids[2], edited)).toEqual({ applied: false, status: 'stale' })
      await tree.bus.undo()
    }
    expect((await getAiProposal(tree.db, ids[2]))?.status).toBe('open')
  })
})
