// @vitest-environment jsdom
import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it } from 'vitest'
import { useUiStore } from '@/shell/stores/ui'
import type { AiProposalRow } from '../proposals/proposalRows'
import { duplicateEvidence, duplicateProposalView } from './proposalView'

beforeEach(() => setActivePinia(createPinia()))

const row = (payload_json: string, evidence_json: string | null = null) =>
  ({ id: 'x1', kind: 'duplicate', status: 'open', payload_json, evidence_json }) as AiProposalRow

describe('duplicateEvidence', () => {
  it.each([
    ['score and text facts', { score: 80, reasons: [], decisiveFacts: ['geboren 1850', 7, null] }, { score: 80, decisiveFacts: ['geboren 1850'] }],
    ['no score when it is no number', { score: '80', decisiveFacts: 'geboren' }, { decisiveFacts: [] }],
    ['nothing from null', null, { decisiveFacts: [] }],
  ])('%s', (_case, evidence, read) => {
    expect(duplicateEvidence(evidence)).toEqual(read)
  })
})

describe('a duplicate verdict in the proposals panel', () => {
  it.each([
    ['the decisive facts', '{"decisiveFacts":["zelfde ouders"]}', ['zelfde ouders']],
    ['nothing for evidence that is no JSON', '{"decisiveFacts":', []],
    ['nothing without evidence', null, []],
  ])('lists %s after the explanation', (_case, evidence, lines) => {
    expect(duplicateProposalView.evidenceLines!(row('{}', evidence))).toEqual(lines)
  })

  it.each([
    ['a merge verdict opens the merge dialog as proposed', '{"keepId":"a","dropId":"b","verdict":"same","choices":{"sex":"drop"}}', { a: 'a', b: 'b', proposalId: 'x1', choices: { sex: 'drop' } }],
    ['a "not the same" verdict is accepted directly', '{"keepId":"a","dropId":"b","verdict":"different","action":"notSame"}', null],
    ['a payload without its pair is accepted directly, to fail there', '{"verdict":"same"}', null],
    ['a payload that is no JSON is accepted directly, to fail there', '{"keepId":', null],
  ])('%s', (_case, payload, request) => {
    expect(duplicateProposalView.acceptInstead!(row(payload))).toBe(request !== null)
    expect(useUiStore().mergeRequest).toEqual(request)
  })
})
