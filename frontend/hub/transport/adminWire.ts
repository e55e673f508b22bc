// The wire forms of a hub's administration: shares, what is shared with this account,
// wipe orders, parked intents, invitations, devices and the audit trail.
import {
  nullableText,
  outOfShape,
  wireAnswerList,
  wireBoolean,
  wireChoice,
  wireCount,
  wireId,
  wireList,
  wireMember,
  wireObject,
  wireText,
  type WireObject,
} from './wireRead'

export type ShareScope =
  | { kind: 'tree' }
  | { kind: 'group'; groupId: string }
  /** `generations` absent: all generations. */
  | { kind: 'descendants' | 'ancestors'; personId: string; generations?: number }

export type ShareRight = 'read' | 'edit'
export type ShareStatus = 'active' | 'revoked' | 'expired'

/** What a share grants; sent as it is to change a share. */
export interface ShareTerms {
  scope: ShareScope
  right: ShareRight
  includeLiving: boolean
  includeBranches: boolean
  /** ISO time, null for no end. */
  expiresAt: string | null
  wipeOnEnd: boolean
}

export interface NewShare extends ShareTerms {
  /** The recipient's account name on the hub. */
  grantee: string
}

export interface ShareWipe {
  device: string
  createdAt: string
  /** Null until the device has reported the removal. */
  doneAt: string | null
}

export interface Share extends NewShare {
  id: string
  status: ShareStatus
  wipes: ShareWipe[]
}

export interface SharedWithMe {
  shareId: string
  treeId: string
  treeName: string
  owner: string
  right: ShareRight
  status: ShareStatus
  expiresAt: string | null
  revokedAt: string | null
}

export interface WipeOrder {
  id: string
  treeId: string
}

export interface ParkedIntent {
  id: string
  /** Checked where it is taken in. */
  intent: WireObject
  deviceId: string
  parkedAt: string
  label: string
}

export interface HubInvite {
  id: string
  role: 'admin' | 'user'
  createdBy: string
  expiresAt: string | null
}

export interface HubDevice {
  id: string
  name: string
  /** The device that asks. */
  current: boolean
  username: string
  lastSeenAt: string | null
}

export interface AuditEvent {
  id: string
  at: string
  event: string
  user: string | null
  device: string | null
  tree: string | null
}

const shareRights: readonly ShareRight[] = ['read', 'edit']
const shareStatuses: readonly ShareStatus[] = ['active', 'revoked', 'expired']

function readScope(share: WireObject, where: string): ShareScope {
  const scope = wireMember(share, 'scope', where)
  const at = `${where ? `${where}.` : ''}scope`
  const kind = wireChoice(scope, 'kind', at, ['tree', 'group', 'descendants', 'ancestors'] as const)
  if (kind === 'tree') return { kind }
  if (kind === 'group') return { kind, groupId: wireId(scope, 'groupId', at) }
  const personId = wireId(scope, 'personId', at)
  if (!Object.hasOwn(scope, 'generations') || scope.generations === null) return { kind, personId }
  const generations = wireCount(scope, 'generations', at)
  if (generations === 0) throw outOfShape(`${at}.generations`)
  return { kind, personId, generations }
}

function readWipe(value: unknown, where: string): ShareWipe {
  const wipe = wireObject(value, where)
  return {
    device: wireText(wipe, 'device', where),
    createdAt: wireText(wipe, 'createdAt', where),
    doneAt: nullableText(wipe, 'doneAt', where),
  }
}

function readShare(value: unknown, where: string): Share {
  const share = wireObject(value, where)
  return {
    id: wireId(share, 'id', where),
    grantee: wireText(share, 'grantee', where),
    scope: readScope(share, where),
    right: wireChoice(share, 'right', where, shareRights),
    includeLiving: wireBoolean(share, 'includeLiving', where),
    includeBranches: wireBoolean(share, 'includeBranches', where),
    expiresAt: nullableText(share, 'expiresAt', where),
    wipeOnEnd: wireBoolean(share, 'wipeOnEnd', where),
    status: wireChoice(share, 'status', where, shareStatuses),
    wipes: wireList(share, 'wipes', where, readWipe),
  }
}

export function readShares(value: unknown): Share[] {
  return wireAnswerList(value, 'shares', readShare)
}

function readSharedWithMe(value: unknown, where: string): SharedWithMe {
  const entry = wireObject(value, where)
  return {
    shareId: wireId(entry, 'shareId', where),
    treeId: wireId(entry, 'treeId', where),
    treeName: wireText(entry, 'treeName', where),
    owner: wireText(entry, 'owner', where),
    right: wireChoice(entry, 'right', where, shareRights),
    status: wireChoice(entry, 'status', where, shareStatuses),
    expiresAt: nullableText(entry, 'expiresAt', where),
    revokedAt: nullableText(entry, 'revokedAt', where),
  }
}

export function readSharedWithMeList(value: unknown): SharedWithMe[] {
  return wireAnswerList(value, 'shared', readSharedWithMe)
}

export function readWipeOrders(value: unknown): WipeOrder[] {
  return wireAnswerList(value, 'orders', (item, where) => {
    const order = wireObject(item, where)
    return { id: wireId(order, 'id', where), treeId: wireId(order, 'treeId', where) }
  })
}

export function readParkedIntents(value: unknown): ParkedIntent[] {
  return wireAnswerList(value, 'intents', (item, where) => {
    const parked = wireObject(item, where)
    return {
      id: wireId(parked, 'id', where),
      intent: wireMember(parked, 'intent', where),
      deviceId: nullableText(parked, 'deviceId', where) ?? '',
      parkedAt: wireText(parked, 'parkedAt', where),
      label: nullableText(parked, 'label', where) ?? '',
    }
  })
}

export function readInvites(value: unknown): HubInvite[] {
  return wireAnswerList(value, 'invites', (item, where) => {
    const invite = wireObject(item, where)
    return {
      id: wireId(invite, 'id', where),
      role: wireChoice(invite, 'role', where, ['admin', 'user'] as const),
      createdBy: wireText(invite, 'createdBy', where),
      expiresAt: nullableText(invite, 'expiresAt', where),
    }
  })
}

export function readDevices(value: unknown): HubDevice[] {
  return wireAnswerList(value, 'devices', (item, where) => {
    const device = wireObject(item, where)
    return {
      id: wireId(device, 'id', where),
      name: wireText(device, 'name', where),
      current: wireBoolean(device, 'current', where),
      username: wireText(device, 'username', where),
      lastSeenAt: nullableText(device, 'lastSeenAt', where),
    }
  })
}

export function readAuditEvents(value: unknown): AuditEvent[] {
  return wireAnswerList(value, 'events', (item, where) => {
    const event = wireObject(item, where)
    return {
      id: wireId(event, 'id', where),
      at: wireText(event, 'at', where),
      event: wireText(event, 'event', where),
      user: nullableText(event, 'user', where),
      device: nullableText(event, 'device', where),
      tree: nullableText(event, 'tree', where),
    }
  })
}

function scopeBody(scope: ShareScope): ShareScope {
  if (scope.kind === 'tree') return { kind: 'tree' }
  if (scope.kind === 'group') return { kind: 'group', groupId: scope.groupId }
  return scope.generations === undefined
    ? { kind: scope.kind, personId: scope.personId }
    : { kind: scope.kind, personId: scope.personId, generations: scope.generations }
}

/** A changed share goes without its grantee, id, status and wipes. */
export function shareTermsBody(terms: ShareTerms): ShareTerms {
  return {
    scope: scopeBody(terms.scope),
    right: terms.right,
    includeLiving: terms.includeLiving,
    includeBranches: terms.includeBranches,
    expiresAt: terms.expiresAt,
    wipeOnEnd: terms.wipeOnEnd,
  }
}

/** A new share goes with its grantee, without id, status and wipes. */
export function newShareBody(share: NewShare): NewShare {
  return { grantee: share.grantee, ...shareTermsBody(share) }
}
