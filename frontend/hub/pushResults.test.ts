import { describe, expect, it } from 'vitest'
import { pushResultStatements } from './pushResults'
import type { PushResult } from './PushResult'
import { SyncError } from './SyncError'
import { SyncStateError } from './syncStates'

describe('the change-row updates of push results', () => {
  it.each([
    [{ commandId: 'c1', status: 'accepted', hubSeq: 57 }, ['synced', 57, 'c1']],
    [{ commandId: 'c2', status: 'rejected', reason: 'rights' }, ['rejected_rights', null, 'c2']],
    [{ commandId: 'c3', status: 'rejected', reason: 'conflict' }, ['conflict', null, 'c3']],
    [{ commandId: 'c4', status: 'rejected', reason: 'invalid' }, ['conflict', null, 'c4']],
    // An accepted command's number is the hub's, even when the hub also gives a reason.
    [{ commandId: 'c5', status: 'accepted', hubSeq: 0, reason: 'rights' }, ['synced', 0, 'c5']],
  ] as [PushResult, unknown[]][])('%j', (result, params) => {
    expect(pushResultStatements([result]).map((statement) => statement.params)).toEqual([params])
  })

  it.each([
    // Reasons the state table knows nothing of, some of them names every object answers to.
    [{ commandId: 'c1', status: 'rejected', reason: 'quota' }, 'sync state pending has no transition for quota'],
    [{ commandId: 'c1', status: 'rejected' }, 'sync state pending has no transition for undefined'],
    [{ commandId: 'c1', status: 'rejected', reason: 'constructor' }, 'sync state pending has no transition for constructor'],
    [{ commandId: 'c1', status: 'rejected', reason: '__proto__' }, 'sync state pending has no transition for __proto__'],
  ] as [PushResult, string][])('refuses %j', (result, message) => {
    const attempt = () => pushResultStatements([result])
    expect(attempt).toThrow(SyncStateError)
    expect(attempt).toThrow(message)
  })

  it.each([
    [{ commandId: 'c1', status: 'accepted' }],
    [{ commandId: 'c1', status: 'accepted', hubSeq: '57' }],
    [{ commandId: 'c1', status: 'accepted', hubSeq: 1.5 }],
    [{ commandId: 'c1', status: 'accepted', hubSeq: -1 }],
    [{ commandId: 7, status: 'accepted', hubSeq: 57 }],
  ])('treats %j as a fault of the hub', (result) => {
    const attempt = () => pushResultStatements([result as PushResult])
    expect(attempt).toThrow(SyncError)
    expect(attempt).toThrow(expect.objectContaining({ kind: 'server' }))
  })
})
