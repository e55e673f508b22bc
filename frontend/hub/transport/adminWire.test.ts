import { describe, expect, it } from 'vitest'
import { SyncError } from '../SyncError'
import {
  newShareBody,
  readAuditEvents,
  readDevices,
  readInvites,
  readParkedIntents,
  readShares,
  readSharedWithMeList,
  readWipeOrders,
  shareTermsBody,
  type Share,
} from './adminWire'

const share: Share = {
  id: 's1',
  grantee: 'bob',
  scope: { kind: 'descendants', personId: 'p1', generations: 3 },
  right: 'edit',
  includeLiving: false,
  includeBranches: true,
  expiresAt: null,
  wipeOnEnd: true,
  status: 'active',
  wipes: [{ device: 'Laptop', createdAt: '2026-12-01T00:00:00Z', doneAt: null }],
}

function shapeError(read: () => unknown): string {
  try {
    read()
  } catch (error) {
    if (error instanceof SyncError && error.kind === 'server') return error.message
    throw error
  }
  throw new Error('read without failure')
}

describe('reading the answers of administration', () => {
  it('reads every scope of a share', () => {
    const scopes = [
      { kind: 'tree' },
      { kind: 'group', groupId: 'g1' },
      { kind: 'ancestors', personId: 'p2' },
      { kind: 'descendants', personId: 'p1', generations: 3 },
    ] as const
    const read = readShares({ shares: scopes.map((scope, i) => ({ ...share, id: `s${i}`, scope })) })
    expect(read.map((one) => one.scope)).toEqual(scopes)
    expect(read[3]).toEqual({ ...share, id: 's3' })
    expect(readShares({ shares: [{ ...share, scope: { kind: 'ancestors', personId: 'p2', generations: null } }] })[0].scope).toEqual({
      kind: 'ancestors',
      personId: 'p2',
    })
  })

  it.each([
    [{ ...share, scope: { kind: 'everything' } }, 'shares[0].scope.kind'],
    [{ ...share, scope: { kind: 'group' } }, 'shares[0].scope.groupId'],
    [{ ...share, scope: { kind: 'ancestors', personId: 'p', generations: 0 } }, 'shares[0].scope.generations'],
    [{ ...share, scope: { kind: 'ancestors', personId: 'p', generations: 2.5 } }, 'shares[0].scope.generations'],
    [{ ...share, scope: null }, 'shares[0].scope'],
    [{ ...share, right: 'admin' }, 'shares[0].right'],
    [{ ...share, includeLiving: 'no' }, 'shares[0].includeLiving'],
    [{ ...share, status: 'paused' }, 'shares[0].status'],
    [{ ...share, expiresAt: 0 }, 'shares[0].expiresAt'],
    [{ ...share, wipes: [{ device: 'Laptop' }] }, 'shares[0].wipes[0].createdAt'],
  ])('refuses a share %#', (bad, where) => {
    expect(shapeError(() => readShares({ shares: [bad] }))).toBe(`hub answer out of shape: ${where}`)
  })

  it('reads what is shared with this account, wipe orders and parked intents', () => {
    const entry = { shareId: 's1', treeId: 't1', treeName: 'Theirs', owner: 'ann', right: 'read', status: 'revoked', expiresAt: null, revokedAt: '2026-12-02T00:00:00Z' }
    expect(readSharedWithMeList({ shared: [entry] })).toEqual([entry])
    expect(readWipeOrders({ orders: [{ id: 'w1', treeId: 't1' }] })).toEqual([{ id: 'w1', treeId: 't1' }])
    const intent = { kind: 'phone.set', personId: 'p1' }
    expect(readParkedIntents({ intents: [{ id: 'i1', intent, deviceId: 'd1', parkedAt: '2026-12-03T00:00:00Z', label: 'Telefoon' }] })).toEqual([
      { id: 'i1', intent, deviceId: 'd1', parkedAt: '2026-12-03T00:00:00Z', label: 'Telefoon' },
    ])
    expect(readParkedIntents({ intents: [{ id: 'i2', intent, parkedAt: 'x' }] })[0]).toMatchObject({ deviceId: '', label: '' })
  })

  it('reads invitations, devices and the audit trail', () => {
    expect(readInvites({ invites: [{ id: 'v1', role: 'user', createdBy: 'ann', expiresAt: null }] })).toEqual([
      { id: 'v1', role: 'user', createdBy: 'ann', expiresAt: null },
    ])
    expect(readDevices({ devices: [{ id: 'd1', name: 'Laptop', current: true, username: 'ann', lastSeenAt: null }] })).toEqual([
      { id: 'd1', name: 'Laptop', current: true, username: 'ann', lastSeenAt: null },
    ])
    expect(readAuditEvents({ events: [{ id: 17, at: '2026-12-04T00:00:00Z', event: 'login', user: 'ann' }] })).toEqual([
      { id: '17', at: '2026-12-04T00:00:00Z', event: 'login', user: 'ann', device: null, tree: null },
    ])
  })

  it.each([
    [() => readSharedWithMeList({ shared: [{ shareId: 's1', treeId: 't1', treeName: 'x', owner: 'a', right: 'own', status: 'active' }] }), 'shared[0].right'],
    [() => readWipeOrders({ orders: [{ id: 'w1' }] }), 'orders[0].treeId'],
    [() => readParkedIntents({ intents: [{ id: 'i1', intent: 'phone', parkedAt: 'x' }] }), 'intents[0].intent'],
    [() => readInvites({ invites: [{ id: 'v1', role: 'owner', createdBy: 'a', expiresAt: null }] }), 'invites[0].role'],
    [() => readDevices({ devices: [{ id: 'd1', name: 'L', current: 'yes', username: 'a' }] }), 'devices[0].current'],
    [() => readAuditEvents({ events: [{ id: 'e1', at: 'x', event: 'login', tree: 4 }] }), 'events[0].tree'],
    [() => readAuditEvents({ events: null }), 'events'],
  ])('refuses an administration answer out of shape (%#)', (read, where) => {
    expect(shapeError(read)).toBe(`hub answer out of shape: ${where}`)
  })
})

describe('the share bodies sent to a hub', () => {
  it('sends a new share with its grantee and a changed one without, never id, status or wipes', () => {
    const extra = { ...share, scope: { kind: 'group' as const, groupId: 'g1', personId: 'stray' } }
    expect(JSON.stringify(newShareBody(extra))).toBe(
      '{"grantee":"bob","scope":{"kind":"group","groupId":"g1"},"right":"edit","includeLiving":false,"includeBranches":true,"expiresAt":null,"wipeOnEnd":true}',
    )
    expect(JSON.stringify(shareTermsBody(share))).toBe(
      '{"scope":{"kind":"descendants","personId":"p1","generations":3},"right":"edit","includeLiving":false,"includeBranches":true,"expiresAt":null,"wipeOnEnd":true}',
    )
    expect(shareTermsBody({ ...share, scope: { kind: 'ancestors', personId: 'p1' } }).scope).toEqual({ kind: 'ancestors', personId: 'p1' })
  })
})
