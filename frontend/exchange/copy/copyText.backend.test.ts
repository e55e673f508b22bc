import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertStatement } from '@/tree/statements'
import { personRow } from '@/tree/testing/backendTrees'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { copyText } from './copyText'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

describe('the text of a copy', () => {
  it('leaves out shielded and living persons and the sources only they cite, and cites the copy source on the others', async () => {
    const stamp = { created_at: '2024-01-01', updated_at: '2024-01-01' }
    await tree.db.executeBatch([
      insertStatement('persons', { ...personRow('oud'), living: 0 }),
      insertStatement('persons', { ...personRow('schild'), living: 0, privacy: 'shielded' }),
      insertStatement('persons', { ...personRow('kind'), living: 1 }),
      insertStatement('names', { id: 'n1', person_id: 'kind', given: 'Levend', surname: 'Kind' }),
      insertStatement('facts', { id: 'f1', owner_type: 'person', owner_id: 'oud', type: 'DEAT', ...stamp }),
      insertStatement('fact_participants', { id: 'fp', fact_id: 'f1', person_id: 'kind', name_text: 'Levend Kind', role: 'declarant' }),
      insertStatement('sources', { id: 's1', title: 'Akte', ...stamp }),
      // Cited by the living person alone: it goes with her.
      insertStatement('sources', { id: 's2', title: 'Geboorteakte Levend Kind', ...stamp }),
      insertStatement('citations', { id: 'c2', source_id: 's2', target_type: 'person', target_id: 'kind' }),
    ])
    const copy = await copyText(tree.db, ['oud', 'schild', 'kind', 'oud'], { giver: 'Piet', date: '2026-03-04' })
    expect([copy.persons, copy.shielded, copy.living]).toEqual([1, 1, 1])
    expect(copy.text).not.toContain('Levend')
    expect(copy.text).toContain('1 SOUR @S_KOPIE@')
    expect(copy.text).toContain('1 TITL overgenomen uit gedeelde boom van Piet, 2026-03-04')
    expect(copy.text).toContain('1 TITL Akte')
  })
})
