import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { setNote } from '@/records/notes/commands/setNote'
import { insertRows } from '@/records/testing/recordRows'
import { fullDump } from '@/search/testing/fullDump'
import type { Row } from '@/tree/sql'
import { readActiveBranch } from '@/versions/activeBranch'
import { getBranch } from '@/versions/branchRecord'
import { CommandBus } from '@/versions/CommandBus'
import { createTreeEvents } from '@/tree/events/treeEvents'
import { linkToHub, useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { AiError } from '../core/AiError'
import { defaultAiSettings } from '../core/settings'
import { fakeProvider, type FakeProvider } from '../providers/testing/fakeProvider'
import { acceptAiProposal, getAiProposal, listAiProposals } from '../proposals'
import type { AiFeatureContext } from '../stores/ai'
import { bulkAcceptNoteFields, noteFieldOverview } from './bulkAcceptNoteFields'
import { fragmentHash } from './fragments'
import { scanNoteFields, type NoteScanPlan } from './scanNoteFields'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const now = new Date('2026-05-01T12:00:00Z')
const context = (provider: FakeProvider): AiFeatureContext => ({
  db: tree.db,
  bus: tree.bus,
  provider,
  settings: { ...defaultAiSettings, model: 'claude-sonnet-5-5' },
  now,
})

const fact = (id: string, ownerType: string, owner: string, type: string, more: Row = {}): Row => ({ id, owner_type: ownerType, owner_id: owner, type, ...more })
const note = (id: string, targetType: string, targetId: string, text: string, field: string | null = null): Row => ({ id, target_type: targetType, target_id: targetId, text, field })

/**
 * Klaas (born 1850) married Grietje; Anna Bos, born 3 May 1990 in Sneek, is protected.
 * Her own notes must never leave; Klaas's wedding note names her as a witness.
 */
beforeEach(async () => {
  const people: [string, string, string, string][] = [
    ['klaas', 'Klaas', 'Hoekstra', '1850-02-01'],
    ['grietje', 'Grietje', 'Zijlstra', '1853-04-04'],
    ['anna', 'Anna', 'Bos', '1990-05-03'],
  ]
  await insertRows(tree.db, [
    ['places', [{ id: 'pl-sneek', name: 'Sneek' }, { id: 'pl-oost', name: 'Oosterend' }]],
    ['religions', [{ id: 'rk', name: 'Rooms-Katholiek' }, { id: 'nh', name: 'Nederlands Hervormd' }]],
    ['persons', people.map(([id]) => ({ id, sex: 'U' }))],
    ['names', people.map(([id, given, surname]) => ({ id: `nm-${id}`, person_id: id, given, surname, is_primary: 1 }))],
    ['relationships', [{ id: 'rel', person1_id: 'klaas', person2_id: 'grietje' }]],
    [
      'facts',
      [
        ...people.map(([id, , , date1]) => fact(`b-${id}`, 'person', id, 'BIRT', { date_kind: 'exact', date1, place_id: id === 'anna' ? 'pl-sneek' : null })),
        fact('f-marr', 'relationship', 'rel', 'MARR'),
        fact('occ-g', 'person', 'grietje', 'OCCU', { description: 'dienstmeid' }),
      ],
    ],
    [
      'notes',
      [
        note('n-k', 'person', 'klaas', 'Landbouwer te Oosterend, rooms-katholiek gedoopt in 1850. Zie doopboek Oosterend.'),
        note('n-m', 'fact', 'f-marr', 'Getuigen: Hendrik de Boer en Anna Bos.'),
        note('n-g', 'person', 'grietje', 'Dienstmeid bij de pastorie.'),
        note('n-short', 'person', 'grietje', ' RK  '),
        note('n-story', 'person', 'klaas', 'Klaas woonde later bij Anna Bos in Sneek.', 'ai:story'),
        note('n-a', 'person', 'anna', 'Anna Bos, geboren 3 mei 1990 te Sneek, verpleegster.'),
        note('n-ab', 'fact', 'b-anna', 'Geboren in het ziekenhuis van Sneek op 3-5-1990.'),
      ],
    ],
  ])
})

// In the order the notes are sent: by target, so the wedding (1), Grietje (2), Klaas (3).
const good = [
  { note: 3, fragment: 'Landbouwer', targetField: 'occupation', value: 'landbouwer', confidence: 0.9 },
  { note: 3, fragment: 'rooms-katholiek', targetField: 'religion', value: 'Rooms-Katholiek', confidence: 0.85 },
  { note: 3, fragment: 'gedoopt in 1850', targetField: 'religiousEvent', value: 'bapm', year: 1850, confidence: 0.7 },
  { note: 3, fragment: 'te  Oosterend', targetField: 'residence', value: 'Oosterend', confidence: 1.4 },
  { note: 3, fragment: 'doopboek Oosterend', targetField: 'source', value: 'Doopboek Oosterend', confidence: 0.8 },
  { note: 1, fragment: 'Persoon A', targetField: 'witness', value: 'Persoon A', confidence: 'high' },
]
const duplicates = [
  { note: 3, fragment: 'Landbouwer', targetField: 'occupation', value: ' Landbouwer ', confidence: 0.5 },
  { note: 2, fragment: 'Dienstmeid', targetField: 'occupation', value: 'Dienstmeid', confidence: 0.9 },
]
const refused = [
  { note: 2, fragment: 'kokkin', targetField: 'occupation', value: 'kokkin', confidence: 1 },
  { note: 9, fragment: 'Dienstmeid', targetField: 'occupation', value: 'x', confidence: 1 },
  { note: 2, fragment: 'Dienstmeid', targetField: 'hobby', value: 'x', confidence: 1 },
  { note: 2, fragment: 'Dienstmeid', targetField: 'witness', value: 'x', confidence: 1 },
  { note: 2, fragment: 'Dienstmeid', targetField: 'religion', value: 'Boeddhist', confidence: 1 },
  { note: 1, fragment: 'Getuigen', targetField: 'occupation', value: 'getuige', confidence: 1 },
  { note: 2, fragment: 'Dienstmeid', targetField: 'occupation', value: '   ', confidence: 1 },
  'no object',
]
const answer = { proposals: [...good, ...duplicates, ...refused] }

const sentText = (provider: FakeProvider) => provider.requests.map((request) => request.payload.text).join('\n')

describe('scanning notes for fields', () => {
  it('sends only notes of free persons, redacted, and keeps each usable item as a proposal on its fragment', async () => {
    const provider = fakeProvider([answer])
    const plans: NoteScanPlan[] = []
    const progress: number[][] = []
    const result = await scanNoteFields(context(provider), { confirm: async (plan) => (plans.push(plan), true), onProgress: (...step) => progress.push(step) })

    expect(result).toMatchObject({ status: 'done', scanned: 3, skippedLiving: 2, skippedShort: 1, skippedDuplicate: 2, rejectedInvalid: refused.length, failedBatches: 0 })
    expect(result.proposalIds).toHaveLength(good.length)
    expect(plans).toMatchObject([{ batches: 1, skippedLiving: 2, payloads: [provider.requests[0].payload.text] }])
    expect(progress).toEqual([[0, 1], [1, 1]])

    // Nothing of the protected person goes out: not her notes, her name, her birth date nor her birthplace.
    const sent = sentText(provider)
    for (const secret of ['Anna', 'Bos', '1990', '3 mei', '3-5', 'Sneek', 'verpleegster']) expect(sent).not.toContain(secret)
    expect(JSON.parse(provider.requests[0].payload.text)).toEqual({
      notes: [
        { note: 1, about: 'event MARR', text: 'Getuigen: Hendrik de Boer en Persoon A.' },
        { note: 2, about: 'person', text: 'Dienstmeid bij de pastorie.' },
        { note: 3, about: 'person', text: 'Landbouwer te Oosterend, rooms-katholiek gedoopt in 1850. Zie doopboek Oosterend.' },
      ],
    })
    expect(provider.requests[0].system).toMatch(/Religion ids:\nnh: Nederlands Hervormd\nrk: Rooms-Katholiek$/u)
    expect(provider.requests[0]).toMatchObject({ maxOutputTokens: 1500, temperature: 0 })

    const stored = (await listAiProposals(tree.db, { kind: 'noteField' })).map((row) => ({
      target: [row.target_type, row.target_id],
      payload: JSON.parse(row.payload_json),
      evidence: JSON.parse(row.evidence_json!),
      confidence: row.confidence,
    }))
    const klaas = { noteId: 'n-k', personId: 'klaas', factId: null }
    const expected = [
      [['person', 'klaas'], { ...klaas, targetField: 'occupation', value: 'landbouwer' }, 'Landbouwer', [0, 10], 0.9],
      [['person', 'klaas'], { ...klaas, targetField: 'religion', value: 'rk' }, 'rooms-katholiek', [25, 40], 0.85],
      [['person', 'klaas'], { ...klaas, targetField: 'religiousEvent', value: 'BAPM', year: 1850 }, 'gedoopt in 1850', [41, 56], 0.7],
      [['person', 'klaas'], { ...klaas, targetField: 'residence', value: 'Oosterend' }, 'te Oosterend', [11, 23], 1],
      [['person', 'klaas'], { ...klaas, targetField: 'source', value: 'Doopboek Oosterend' }, 'doopboek Oosterend', [62, 80], 0.8],
      // The pseudonym in the answer is the protected name again, found in the local note.
      [['fact', 'f-marr'], { noteId: 'n-m', personId: null, factId: 'f-marr', targetField: 'witness', value: 'Anna Bos' }, 'Anna Bos', [29, 37], 0],
    ] as const
    expect(stored).toEqual(
      expect.arrayContaining(
        expected.map(([target, payload, fragment, span, confidence]) => ({
          target,
          payload,
          evidence: { noteId: payload.noteId, fragment, fragmentHash: fragmentHash(fragment), span },
          confidence,
        })),
      ),
    )
    expect(stored).toHaveLength(expected.length)

    // A second scan proposes nothing new.
    const again = await scanNoteFields(context(fakeProvider([answer])))
    expect(again).toMatchObject({ status: 'done', proposalIds: [], skippedDuplicate: good.length + duplicates.length })
  })

  it('limits the notes to the given persons and number, and sends nothing when declined', async () => {
    const provider = fakeProvider([{ proposals: [] }])
    const result = await scanNoteFields(context(provider), { personIds: ['grietje'], maxNotes: 1 })
    expect(result).toMatchObject({ status: 'done', scanned: 1, skippedShort: 1, skippedLiving: 0 })
    expect(JSON.parse(provider.requests[0].payload.text).notes.map((sent: { about: string }) => sent.about)).toEqual(['event MARR'])

    const declined = fakeProvider([])
    expect(await scanNoteFields(context(declined), { confirm: async () => false })).toMatchObject({ status: 'declined', runId: null })
    expect(declined.requests).toEqual([])
    expect(await scanNoteFields(context(declined), { personIds: ['anna'] })).toMatchObject({ status: 'done', skippedLiving: 2, scanned: 0 })
  })

  it('counts an unreadable answer as a failed batch, and raises an AI error when nothing was scanned', async () => {
    expect(await scanNoteFields(context(fakeProvider([new AiError('bad_response', 'not JSON')])))).toMatchObject({ status: 'done', failedBatches: 1, scanned: 0 })
    await expect(scanNoteFields(context(fakeProvider([new AiError('auth', 'key refused')])))).rejects.toThrow('key refused')
    const runs = await tree.db.query('SELECT feature, status FROM ai_runs ORDER BY created_at')
    expect(runs).toEqual([
      { feature: 'noteFields', status: 'done' },
      { feature: 'noteFields', status: 'failed' },
    ])
  })
})

describe('accepting note-field proposals', () => {
  const made = [
    ['occupation', "SELECT f.description AS v, n.text AS note FROM facts f JOIN notes n ON n.target_id = f.id WHERE f.type = 'OCCU' AND f.owner_id = 'klaas'", [{ v: 'landbouwer', note: 'Uit notitie: "Landbouwer"' }]],
    ['religion', "SELECT religion_id AS v, note FROM person_religions WHERE person_id = 'klaas'", [{ v: 'rk', note: 'rooms-katholiek' }]],
    ['religiousEvent', "SELECT f.date1 AS v, n.text AS note FROM facts f JOIN notes n ON n.target_id = f.id WHERE f.type = 'BAPM'", [{ v: '1850', note: 'Uit notitie: "gedoopt in 1850"' }]],
    ['residence', "SELECT f.place_id AS v, n.text AS note FROM facts f JOIN notes n ON n.target_id = f.id WHERE f.type = 'RESI'", [{ v: 'pl-oost', note: 'Uit notitie: "te Oosterend"' }]],
    ['source', "SELECT s.title AS v, c.text AS note FROM citations c JOIN sources s ON s.id = c.source_id WHERE c.target_id = 'klaas'", [{ v: 'Doopboek Oosterend', note: 'doopboek Oosterend' }]],
    ['witness', "SELECT name_text AS v, note FROM fact_participants WHERE fact_id = 'f-marr' AND role = 'witness'", [{ v: 'Anna Bos', note: 'Anna Bos' }]],
  ] as const

  it('applies each part on its own, marks its fragment, and each is undone on its own', async () => {
    await scanNoteFields(context(fakeProvider([answer])))
    const byField = new Map((await listAiProposals(tree.db, { kind: 'noteField' })).map((row) => [JSON.parse(row.payload_json).targetField as string, row.id]))
    const before = await fullDump(tree.db)

    for (const [field, sql, rows] of made) {
      expect(await acceptAiProposal(tree.bus, tree.db, byField.get(field)!), field).toEqual({ applied: true, status: 'accepted' })
      expect(await tree.db.query(sql), field).toEqual(rows)
    }
    const marks = await tree.db.query('SELECT note_id, fragment_text, proposal_id FROM ai_note_marks ORDER BY span_start')
    expect(marks).toHaveLength(made.length)
    expect(marks).toContainEqual({ note_id: 'n-m', fragment_text: 'Anna Bos', proposal_id: byField.get('witness') })

    for (const [field, sql] of [...made].reverse()) {
      await tree.bus.undo()
      expect(await tree.db.query(sql), field).toEqual([])
      expect((await getAiProposal(tree.db, byField.get(field)!))?.status).toBe('open')
    }
    const after = await fullDump(tree.db)
    expect({ ...after, ai_provenance: [], search_index: [] }).toEqual({ ...before, ai_provenance: [], search_index: [] })
  })

  it('ends stale when the fragment left the note or the value is already there', async () => {
    await scanNoteFields(context(fakeProvider([answer])))
    const byField = new Map((await listAiProposals(tree.db, { kind: 'noteField' })).map((row) => [JSON.parse(row.payload_json).targetField as string, row.id]))
    await tree.bus.execute(setNote, { targetType: 'person', targetId: 'klaas', text: 'Boer te Oosterend, rooms-katholiek gedoopt in 1850. Zie doopboek Oosterend.' })
    await insertRows(tree.db, [['person_religions', [{ id: 'pr', person_id: 'klaas', religion_id: 'rk' }]]])
    expect(await acceptAiProposal(tree.bus, tree.db, byField.get('occupation')!)).toEqual({ applied: false, status: 'stale' })
    expect(await acceptAiProposal(tree.bus, tree.db, byField.get('religion')!)).toEqual({ applied: false, status: 'stale' })
    expect(await acceptAiProposal(tree.bus, tree.db, byField.get('residence')!)).toEqual({ applied: true, status: 'accepted' })
  })
})

describe('accepting note-field proposals in bulk', () => {
  let active = 'main'
  const branchBus = () => new CommandBus(tree.db, createTreeEvents(), { branchId: () => active })
  const activate = (id: string) => {
    active = id
  }
  const byField = (counts: Partial<Record<string, number>>) => ({ religion: 0, religiousEvent: 0, occupation: 0, residence: 0, source: 0, witness: 0, ...counts })
  const openCount = async () => (await listAiProposals(tree.db, { kind: 'noteField', status: 'open' })).length

  beforeEach(async () => {
    active = 'main'
    await scanNoteFields(context(fakeProvider([answer])))
  })

  it('counts the open proposals per field, at or above the threshold', async () => {
    const everyField = byField({ religion: 1, religiousEvent: 1, occupation: 1, residence: 1, source: 1, witness: 1 })
    expect(await noteFieldOverview(tree.db)).toEqual({
      open: { total: 6, byField: everyField },
      aboveThreshold: { total: 4, byField: byField({ religion: 1, occupation: 1, residence: 1, source: 1 }) },
    })
    // 0.8 itself counts; the witness's unreadable confidence counts as 0.
    expect((await noteFieldOverview(tree.db, 0.81)).aboveThreshold.total).toBe(3)
    expect((await noteFieldOverview(tree.db, 0)).aboveThreshold).toEqual({ total: 6, byField: everyField })
  })

  it('accepts those above the threshold into a new branch, one command each', async () => {
    const progress: number[][] = []
    const result = await bulkAcceptNoteFields(tree.db, branchBus(), { activate, onProgress: (...step) => progress.push(step) })

    expect(result).toEqual({ branchId: expect.any(String), accepted: { total: 4, byField: byField({ religion: 1, occupation: 1, residence: 1, source: 1 }) }, stale: 0 })
    expect(active).toBe(result.branchId)
    expect(await readActiveBranch(tree.db)).toBe(result.branchId)
    expect(await getBranch(tree.db, result.branchId!)).toMatchObject({ name: 'AI: notities → velden', note: '4 voorstellen vanaf 80% zekerheid' })
    const commands = await tree.db.query('SELECT DISTINCT command_id FROM changes WHERE branch_id = ?', [result.branchId])
    expect(commands).toHaveLength(4)
    expect(progress).toEqual([[1, 4], [2, 4], [3, 4], [4, 4]])
    expect(await openCount()).toBe(2)

    // A second run forks from the main line only.
    await expect(bulkAcceptNoteFields(tree.db, branchBus(), { activate, threshold: 0 })).rejects.toMatchObject({ code: 'not_main' })
  })

  it('is refused while the hub has changes of the main line waiting, and makes no branch without proposals', async () => {
    await linkToHub(tree.db)
    await tree.db.executeBatch([{ sql: "UPDATE changes SET sync_state = 'pending'" }])
    await tree.bus.execute(setNote, { targetType: 'person', targetId: 'grietje', text: 'Dienstmeid bij de pastorie te Oosterend.' })
    await expect(bulkAcceptNoteFields(tree.db, branchBus(), { activate })).rejects.toMatchObject({ code: 'unsynced' })
    expect(active).toBe('main')
    expect(await openCount()).toBe(6)
    expect(await tree.db.query('SELECT id FROM branches WHERE id <> ?', ['main'])).toEqual([])

    expect(await bulkAcceptNoteFields(tree.db, branchBus(), { activate, threshold: 1.01 })).toEqual({ branchId: null, accepted: { total: 0, byField: byField({}) }, stale: 0 })
  })
})
