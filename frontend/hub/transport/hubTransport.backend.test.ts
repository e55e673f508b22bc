import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { startStandInHub, type StandInHub } from '../../../tests/support/standInHub'
import { SyncError } from '../SyncError'
import { HubTransport } from './HubTransport'
import { hubAccounts } from './hubAccounts'
import { hubAdmin } from './hubAdmin'
import { hubParkedIntents } from './hubParkedIntents'
import { hubRequest } from './hubRequest'
import { hubShares } from './hubShares'
import { hubSchemaVersion } from './protocol'
import type { BaselineBlock, HubCommand } from './syncWire'
import { queueDialogAnswers } from '../../../tests/support/dialogAnswers'

useBackend()

async function syncFailure(call: Promise<unknown>): Promise<SyncError> {
  const error = await call.then(
    () => new Error('no failure'),
    (failure: unknown) => failure,
  )
  if (!(error instanceof SyncError)) throw error
  return error
}

function command(id: string, rowId: string, baseHubSeq: number | null = null): HubCommand {
  return {
    commandId: id,
    type: 'person.update',
    label: 'Persoon gewijzigd',
    ts: '2026-12-17T08:00:00.000Z',
    deviceId: 'device-1',
    authorId: null,
    baseHubSeq,
    rows: [{ table_name: 'persons', row_id: rowId, op: 'update', before_json: '{"id":"x"}', after_json: '{"id":"é"}' }],
  }
}

let hub: StandInHub
let hubId = ''
let transport: HubTransport

const signIn = (username: string, password: string) => hubAccounts.login(hubId, 'login', { username, password, deviceName: `${username}'s laptop` })

beforeAll(async () => {
  hub = await startStandInHub({ schemaVersion: hubSchemaVersion, pageSize: 2 })
  await queueDialogAnswers([true])
  hubId = (await hubAccounts.register(hub.url, 'Stand-in', 'Add this hub?')).hubId
  await hubAccounts.login(hubId, 'setup', { username: 'ann', password: 'pw-ann', code: 'setup', deviceName: 'Desk' })
  transport = new HubTransport(hubId)
})

afterAll(async () => {
  await hubAccounts.forget(hubId)
  await hub.close()
})

describe('the hub transport through the back end', () => {
  it('signs in without a token and then sends the stored one on every call', async () => {
    const login = hub.heard.find((heard) => heard.url === '/v1/setup')!
    expect(login.authorization).toBeUndefined()
    expect(await hubAccounts.status(hubId)).toMatchObject({ hubId, url: hub.url, linked: true, user: { username: 'ann' } })
    const before = hub.heard.length
    await transport.listTrees()
    // Other test files share the back end, whose wipe sweeps may ask this hub meanwhile.
    const asked = hub.heard.slice(before).filter((heard) => heard.url === '/v1/trees')
    expect(asked).toMatchObject([{ method: 'GET', url: '/v1/trees' }])
    expect(asked[0].authorization).toMatch(/^Bearer [0-9a-f-]{36}$/)
  })

  it('creates a tree, pushes commands and pulls them back page by page', async () => {
    const created = await transport.createTree('Family')
    expect(created.role).toBe('owner')
    expect(await transport.listTrees()).toContainEqual({ id: created.id, name: 'Family', ownerName: null, role: 'owner' })

    const pushed = await transport.push(created.id, { commands: [command('c1', 'p1'), command('c2', 'p2'), command('c3', 'p3')] })
    expect(pushed).toMatchObject({ protocol: 1, schemaVersion: hubSchemaVersion, hubVersion: 'stand-in' })
    expect(pushed.results.map((result) => result.status)).toEqual(['accepted', 'accepted', 'accepted'])
    const [first, , third] = pushed.results.map((result) => result.hubSeq!)

    const page = await transport.pull(created.id, first - 1)
    expect(page).toMatchObject({ role: 'owner', more: true, part: null })
    expect(page.commands.map((pulled) => pulled.commandId)).toEqual(['c1', 'c2'])
    expect(page.commands[0]).toEqual({ ...command('c1', 'p1'), authorId: expect.any(String), hubSeq: first })
    const rest = await transport.pull(created.id, page.commands[1].hubSeq)
    expect(rest.commands.map((pulled) => [pulled.commandId, pulled.hubSeq])).toEqual([['c3', third]])
    expect(rest.more).toBe(false)
    expect(hub.heard.at(-1)!.url).toBe(`/v1/trees/${created.id}/pull?after=${page.commands[1].hubSeq}`)

    const later = await transport.push(created.id, { commands: [{ ...command('c4', 'p1', first - 1), deviceId: 'device-2' }] })
    expect(later.results).toEqual([{ commandId: 'c4', status: 'rejected', hubSeq: null, reason: 'conflict' }])
  })

  it('pushes a long command in parts and a baseline in blocks', async () => {
    const tree = (await transport.createTree('Parts')).id
    const whole = { ...command('big', 'p1'), rows: [...command('big', 'p1').rows, ...command('big', 'p2').rows] }
    const one = await transport.pushPart(tree, { uploadId: null, index: 0, count: 2, command: { ...whole, rows: whole.rows.slice(0, 1) } })
    expect(one).toMatchObject({ done: false, final: null })
    const two = await transport.pushPart(tree, { uploadId: one.uploadId, index: 1, count: 2, command: { ...whole, rows: whole.rows.slice(1) } })
    expect(two.done).toBe(true)
    expect(two.final!.results).toMatchObject([{ commandId: 'big', status: 'accepted' }])
    expect((await transport.pull(tree, 0)).commands[0].rows).toEqual(whole.rows)

    const blocks: BaselineBlock[] = [{ persons: [{ id: 'p1', living: 1, given: 'Ann' }] }, { names: [] }, { places: [{ id: 'pl1', lat: 52.1 }] }]
    await transport.uploadBaseline(tree, hubSchemaVersion, blocks)
    const pages = [await transport.downloadBaseline(tree, null)]
    while (pages.at(-1)!.cursor !== null) pages.push(await transport.downloadBaseline(tree, pages.at(-1)!.cursor))
    expect(pages.map((page) => page.tables)).toEqual(blocks)
    expect(pages[0]).toMatchObject({ schemaVersion: hubSchemaVersion, hubSeq: expect.any(Number) })
  })

  it('shares branches and lists the media the hub holds', async () => {
    const tree = (await transport.createTree('Branches')).id
    const answer = await transport.pushBranch(tree, 'br-1', { create: { name: 'Research', forkedAtHubSeq: 0 }, commands: [command('b1', 'p9')] })
    expect(answer.results).toMatchObject([{ commandId: 'b1', status: 'accepted' }])
    await transport.setBranchStatus(tree, 'br-1', 'review')
    const [branch] = await transport.listBranches(tree)
    expect(branch).toMatchObject({ id: 'br-1', name: 'Research', status: 'review', forkedAtHubSeq: 0, head: answer.results[0].hubSeq })
    expect((await transport.pullBranch(tree, 'br-1', 0)).commands.map((pulled) => pulled.commandId)).toEqual(['b1'])
    expect((await syncFailure(transport.pullBranch(tree, 'unknown', 0))).kind).toBe('not_found')

    for (const name of ['c.jpg', 'a.jpg', 'b.png']) hub.tree(tree).media.set(name, { bytes: Buffer.from('x'), size: 1 })
    const first = await transport.listMedia(tree, null)
    expect(first).toEqual({ files: [{ name: 'a.jpg' }, { name: 'b.png' }], next: 'b.png' })
    expect(await transport.listMedia(tree, first.next)).toEqual({ files: [{ name: 'c.jpg' }], next: null })
  })

  it('shares a tree, and the end of a share reaches the other account as revoked', async () => {
    const tree = (await transport.createTree('Shared')).id
    const shares = hubShares(hubId)
    const terms = { scope: { kind: 'tree' as const }, right: 'read' as const, includeLiving: false, includeBranches: false, expiresAt: null, wipeOnEnd: true }
    expect(await syncFailure(shares.create(tree, { grantee: 'bob', ...terms }))).toMatchObject({ kind: 'not_found', message: 'hub answered 404 no_account' })
    hub.addAccount('bob', 'pw-bob')
    await shares.create(tree, { grantee: 'bob', ...terms })
    const [share] = await shares.list(tree)
    expect(share).toEqual({ id: expect.any(String), grantee: 'bob', ...terms, status: 'active', wipes: [] })
    await shares.update(tree, share.id, { ...terms, right: 'edit', scope: { kind: 'ancestors', personId: 'p1', generations: 2 } })
    expect((await shares.list(tree))[0]).toMatchObject({ right: 'edit', scope: { kind: 'ancestors', personId: 'p1', generations: 2 } })

    await signIn('bob', 'pw-bob')
    expect(await shares.shared()).toEqual([
      { shareId: share.id, treeId: tree, treeName: 'Shared', owner: 'ann', right: 'edit', status: 'active', expiresAt: null, revokedAt: null },
    ])
    expect(await transport.listTrees()).toContainEqual({ id: tree, name: 'Shared', ownerName: 'ann', role: 'editor' })
    expect((await transport.pull(tree, 0)).role).toBe('editor')

    await signIn('ann', 'pw-ann')
    await shares.revoke(tree, share.id, true)
    expect((await shares.list(tree))[0]).toMatchObject({ status: 'revoked', wipes: [{ device: "bob's laptop", doneAt: null }] })

    await signIn('bob', 'pw-bob')
    const revoked = await syncFailure(transport.pull(tree, 0))
    expect(revoked).toMatchObject({ kind: 'revoked', message: 'hub answered 403 revoked', endedAt: expect.stringMatching(/^2\d{3}-/) })
    const [order] = await shares.wipeOrders()
    expect(order).toEqual({ id: expect.any(String), treeId: tree })
    await shares.wipeDone(order.id)
    expect(await shares.wipeOrders()).toEqual([])
    await signIn('ann', 'pw-ann')
    expect((await shares.list(tree))[0].wipes[0].doneAt).toEqual(expect.any(String))
  })

  it('lists and removes invitations, devices, audit events and parked intents', async () => {
    hub.invite('user', 'ann')
    const [invite] = await hubAdmin.invites(hubId)
    expect(invite).toMatchObject({ role: 'user', createdBy: 'ann', expiresAt: null })
    await hubAdmin.revokeInvite(hubId, invite.id)
    expect(await hubAdmin.invites(hubId)).toEqual([])

    const devices = await hubAdmin.devices(hubId)
    expect(hub.heard.at(-1)!.url).toBe('/v1/devices?all=1')
    expect(devices.filter((device) => device.current)).toMatchObject([{ name: "ann's laptop", username: 'ann' }])
    const old = devices.find((device) => !device.current)!
    await hubAdmin.removeDevice(hubId, old.id)
    expect((await hubAdmin.devices(hubId)).map((device) => device.id)).not.toContain(old.id)

    const events = await hubAdmin.audit(hubId, 3)
    expect(hub.heard.at(-1)!.url).toBe('/v1/audit?limit=3')
    expect(events).toHaveLength(3)
    expect(events.every((event) => event.event.length > 0)).toBe(true)

    const tree = (await transport.createTree('Parked')).id
    const parkedId = hub.park(tree, { kind: 'phone.set', personId: 'p1', value: '06' }, 'phone-1', 'Telefoon')
    const parked = hubParkedIntents(hubId)
    expect(await parked.list(tree)).toEqual([
      { id: parkedId, intent: { kind: 'phone.set', personId: 'p1', value: '06' }, deviceId: 'phone-1', parkedAt: expect.any(String), label: 'Telefoon' },
    ])
    await parked.remove(tree, parkedId)
    expect(await parked.list(tree)).toEqual([])
  })

  it('turns what goes wrong into the kinds of SyncError', async () => {
    const tree = (await transport.createTree('Faults')).id
    expect(await syncFailure(transport.pull('no-such-tree', 0))).toMatchObject({ kind: 'not_found', message: 'hub answered 404 no_tree' })
    // A slash in an id stays inside its segment: the hub looks for a tree of that name.
    expect(await syncFailure(transport.pull(`${tree}/branches`, 0))).toMatchObject({ kind: 'not_found' })
    expect(hub.heard.at(-1)!.url).toBe(`/v1/trees/${tree}%2Fbranches/pull?after=0`)
    expect(await syncFailure(transport.pull('..', 0))).toMatchObject({ kind: 'refused', message: 'refused: path /v1/trees/%2E%2E/pull leaves the hub' })
    expect(await syncFailure(hubRequest(hubId, 'GET', '/v1/trees?all=1'))).toMatchObject({ kind: 'refused' })

    hub.schemaVersion = hubSchemaVersion + 1
    const version = await syncFailure(transport.push(tree, { commands: [command('v1', 'p1')] }))
    expect(version).toMatchObject({ kind: 'version', hub: { protocol: 1, schemaVersion: hubSchemaVersion + 1, hubVersion: 'stand-in' } })
    hub.schemaVersion = hubSchemaVersion

    hub.tree(tree).commands.push({ ...command('odd', 'p1'), hubSeq: '12' as unknown as number })
    expect(await syncFailure(transport.pull(tree, 0))).toMatchObject({ kind: 'server', message: 'hub answer out of shape: commands[0].hubSeq' })

    expect(await syncFailure(new HubTransport('not-a-hub').listTrees())).toMatchObject({ kind: 'auth', message: 'not_registered: this hub is not registered on this device' })
    await queueDialogAnswers([true])
    const gone = (await hubAccounts.register('http://127.0.0.1:1/', 'Gone', 'Add this hub?')).hubId
    expect(await syncFailure(new HubTransport(gone).listTrees())).toMatchObject({ kind: 'offline', message: 'network: the hub cannot be reached' })
    await hubAccounts.forget(gone)

    await hubAccounts.logout(hubId)
    expect(await syncFailure(transport.listTrees())).toMatchObject({ kind: 'auth', message: 'hub answered 401 token' })
    expect(hub.heard.at(-1)!.authorization).toBeUndefined()
    await signIn('ann', 'pw-ann')
  })
})
