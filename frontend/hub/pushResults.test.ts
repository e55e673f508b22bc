import { describe, expect, it } from 'vitest'
import { pushResultStatements } from './pushResults'
import type { PushResult } from './transport/syncWire'
import { SyncError } from './SyncError'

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
    [{ commandId: 'c1', status: 'rejected', reason: 'quota' }],
    [{ commandId: 'c1', status: 'rejected' }],
    [{ commandId: 'c1', status: 'rejected', reason: 'constructor' }],
    [{ commandId: 'c1', status: 'rejected', reason: '__proto__' }],
    [{ commandId: 'c1', status: 'rejected', reason: 'accept' }],
  ] as [PushResult][])('puts %j, refused for a reason it does not know, up for review', (result) => {
    expect(pushResultStatements([result]).map((statement) => statement.params)).toEqual([['conflict', null, 'c1']])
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
