import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { seedScans } from '../testing/transcriptFixture'
import { transcriptPanelData } from './transcriptPanelData'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const proposal = (id: string, kind: string, targetId: string, payload: unknown, createdAt: string, status = 'open') => ({
  id,
  kind,
  target_type: kind === 'transcript' ? 'media' : 'person',
  target_id: targetId,
  payload_json: typeof payload === 'string' ? payload : JSON.stringify(payload),
  evidence_json: JSON.stringify({ fragment: `fragment of ${id}` }),
  confidence: 0.5,
  status,
  created_at: createdAt,
})
const field = (mediaId: string) => ({ noteId: 't-1', mediaId, targetField: 'fact', personId: 'jan', factId: null, value: 'smid', factType: 'OCCU' })

beforeEach(async () => {
  await seedScans(tree.db)
  await insertRows(tree.db, [
    ['notes', [{ id: 't-1', target_type: 'media', target_id: 'register', field: 'ai:transcript', text: 'Eerste lezing', sort_order: 0 }]],
    [
      'ai_proposals',
      [
        proposal('old', 'transcript', 'register', { mediaId: 'register', text: 'Oud concept' }, '2026-01-01'),
        proposal('new', 'transcript', 'register', { mediaId: 'register', text: 'Nieuw concept' }, '2026-02-01'),
        proposal('done', 'transcript', 'register', { mediaId: 'register', text: 'Opgeslagen' }, '2026-03-01', 'accepted'),
        proposal('other', 'transcript', 'recent', { mediaId: 'recent', text: 'Ander bestand' }, '2026-03-01'),
        proposal('f-1', 'transcriptField', 'jan', field('register'), '2026-02-01'),
        proposal('f-2', 'transcriptField', 'jan', field('register'), '2026-02-02'),
        proposal('f-elsewhere', 'transcriptField', 'jan', field('recent'), '2026-02-01'),
        proposal('f-damaged', 'transcriptField', 'jan', '{not json', '2026-02-01'),
        proposal('f-rejected', 'transcriptField', 'jan', field('register'), '2026-02-01', 'rejected'),
      ],
    ],
  ])
})

describe('what the transcript panel shows', () => {
  it('gives the saved note, the newest open draft of this file and its open field proposals in the order they were made', async () => {
    const data = await transcriptPanelData(tree.db, 'register')
    expect(data.saved).toEqual({ id: 't-1', text: 'Eerste lezing' })
    expect(data.draft).toEqual({ id: 'new', text: 'Nieuw concept' })
    expect(data.fields.map((view) => [view.id, view.fragment, view.confidence])).toEqual([
      ['f-1', 'fragment of f-1', 0.5],
      ['f-2', 'fragment of f-2', 0.5],
    ])
    expect(await transcriptPanelData(tree.db, 'marriage')).toEqual({ saved: null, draft: null, fields: [] })
  })
})
