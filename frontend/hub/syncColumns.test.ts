import { describe, expect, it } from 'vitest'
import type { HubMeta } from './hubMeta'
import { syncColumnsForChange } from './syncColumns'
import { nextSyncState, SyncStateError } from './syncStates'
import { isSyncable } from './syncTables'

describe('which rows travel to a hub', () => {
  it.each([
    ['settings', { key: 'rules' }, true],
    ['settings', { key: 'privacy_rules' }, true],
    ['settings', { key: 'ui.personList' }, false],
    ['settings', null, false],
    ['religions', { id: 'catholic', is_builtin: 1 }, false],
    ['religions', { id: 'mine', is_builtin: 0 }, true],
    ['name_variants', null, true],
    ['persons', { id: 'p1' }, true],
    ['meta', { key: 'tree_name' }, false],
    ['ai_proposals', { id: 'x' }, false],
  ] as const)('%s %j: %s', (table, row, travels) => {
    expect(isSyncable(table, row)).toBe(travels)
  })
})

const unlinked: HubMeta = { deviceId: 'd', hubTreeId: null, accountId: null, lastPulledHubSeq: null }
const linked: HubMeta = { deviceId: 'd', hubTreeId: 'hub-tree', accountId: 'acc', lastPulledHubSeq: 41 }

describe('the sync columns of a new change row', () => {
  it.each([
    ['an unlinked tree', unlinked, 'main', 'persons', false, [null, null, 'local']],
    ['a person on the linked main line', linked, 'main', 'persons', false, ['acc', 41, 'pending']],
    ['meta on the linked main line', linked, 'main', 'meta', false, ['acc', null, 'local']],
    ['an AI proposal on the linked main line', linked, 'main', 'ai_proposals', false, ['acc', null, 'local']],
    ['a person on a private branch', linked, 'b1', 'persons', false, ['acc', null, 'local']],
    ['a person on a shared branch', linked, 'b1', 'persons', true, ['acc', null, 'pending']],
    ['meta on a shared branch', linked, 'b1', 'meta', true, ['acc', null, 'local']],
  ] as const)('%s', (_case, meta, branch, table, shared, [author, base, state]) => {
    expect(syncColumnsForChange(meta, branch, table, { id: 'x', key: 'x' }, shared)).toEqual({
      author_id: author,
      base_hub_seq: base,
      sync_state: state,
    })
  })
})

describe('sync states', () => {
  it.each([
    ['local', 'queue', 'pending'],
    ['pending', 'accept', 'synced'],
    ['pending', 'reject_rights', 'rejected_rights'],
    ['pending', 'conflict', 'conflict'],
    ['rejected_rights', 'rights_back', 'pending'],
    ['rejected_rights', 'discard', 'obsolete'],
    ['conflict', 'resolve', 'obsolete'],
  ])('%s takes %s to %s', (from, event, to) => {
    expect(nextSyncState(from, event)).toBe(to)
  })

  it.each([
    ['synced', 'accept'],
    ['obsolete', 'queue'],
    ['local', 'accept'],
    // Names every object answers to are no states and no events.
    ['local', 'constructor'],
    ['pending', '__proto__'],
    ['constructor', 'queue'],
    ['__proto__', 'toString'],
    ['toString', 'call'],
  ])('%s has no move for %s', (from, event) => {
    const attempt = () => nextSyncState(from, event)
    expect(attempt).toThrow(SyncStateError)
    expect(attempt).toThrow(`sync state ${from} has no transition for ${event}`)
  })
})
