import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { createTreeEvents } from '@/tree/events/treeEvents'
import { hubSchemaVersion } from '../transport/protocol'
import { personRow } from '@/tree/testing/backendTrees'
import { getBranch, listBranches, type Branch } from '@/versions/branchRecord'
import { createBranch, setBranchReview } from '@/versions/branches'
import type { Command } from '@/versions/command'
import { CommandBus } from '@/versions/CommandBus'
import { linkToHub, useEngineTreePerTest } from '@/versions/testing/engineTrees'
import type { HubCommand } from '../transport/syncWire'
import { SyncError } from '../SyncError'
import type { BranchPullAnswer, HubBranch, HubBranchStatus, PushAnswer } from '../transport/syncWire'
import type { BranchTransport } from './sharedBranchContext'
import { countRefused, shareBranch } from './shareBranch'
import { cycleSharedBranch, syncSharedBranches } from './sharedBranchSync'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)
const hubTree = 'hub-tree-1'
const version = { protocol: 1, schemaVersion: hubSchemaVersion, hubVersion: '1.0' }

/** A hub holding branches and their logs in memory; it notes every request. */
class BranchHub implements BranchTransport {
  branches: HubBranch[] = []
  logs = new Map<string, (HubCommand & { hubSeq: number })[]>()
  refuse = new Map<string, string>()
  calls: string[] = []
  seq = 100
  answerVersion = version
  statusFailure: Error | null = null

  async listBranches() {
    return this.branches.map((branch) => ({ ...branch }))
  }

  private results(commands: HubCommand[]): PushAnswer {
    return {
      ...this.answerVersion,
      results: commands.map((command) => {
        const reason = this.refuse.get(command.commandId)
        return reason ? { commandId: command.commandId, status: 'rejected', hubSeq: null, reason } : { commandId: command.commandId, status: 'accepted', hubSeq: ++this.seq, reason: null }
      }),
    }
  }

  async pushBranch(_tree: string, branch: string, body: { commands: HubCommand[]; create?: { name: string; forkedAtHubSeq: number } }) {
    this.calls.push(`push ${body.create ? `create ${body.create.name}@${body.create.forkedAtHubSeq} ` : ''}${body.commands.length}`)
    return this.results(body.commands)
  }

  async pushBranchPart(_tree: string, _branch: string, body: { uploadId: string | null; index: number; count: number; command: HubCommand }) {
    this.calls.push(`part ${body.index}/${body.count} ${body.command.rows.length}`)
    const done = body.index === body.count - 1
    return { uploadId: 'u1', done, final: done ? this.results([body.command]) : null }
  }

  async pullBranch(_tree: string, branch: string, after: number): Promise<BranchPullAnswer> {
    this.calls.push(`pull ${after}`)
    const commands = (this.logs.get(branch) ?? []).filter((command) => command.hubSeq > after)
    return { ...this.answerVersion, commands: commands.slice(0, 2), more: commands.length > 2 }
  }

  async setBranchStatus(_tree: string, branch: string, status: HubBranchStatus) {
    this.calls.push(`status ${status}`)
    if (this.statusFailure) throw this.statusFailure
    const entry = this.branches.find((candidate) => candidate.id === branch)
    if (entry) entry.status = status
    return null
  }
}

let hub: BranchHub
beforeEach(() => {
  hub = new BranchHub()
})

let active = 'main'
const bus = () => new CommandBus(tree.db, createTreeEvents(), { branchId: () => active })
const addPerson: Command<{ id: string; note?: string }, void> = {
  type: 'person.create',
  label: () => 'Persoon toegevoegd',
  run: ({ id, note }, tx) => tx.insert('persons', { id, sex: 'U', ...(note ? { notes_text: note } : {}) }),
}

async function sharedBranch(): Promise<Branch> {
  active = 'main'
  await linkToHub(tree.db)
  const branch = await createBranch(tree.db, 'Hypothese')
  active = branch.id
  return shareBranch(tree.db, branch.id)
}

const states = (branchId: string) =>
  tree.db.query<{ sync_state: string; hub_seq: number | null; undone: number }>('SELECT sync_state, hub_seq, undone FROM changes WHERE branch_id = ? ORDER BY seq', [branchId])
const agreed = async (branchId: string) => (await tree.db.query('SELECT value FROM meta WHERE key = ?', [`branch_status_agreed.${branchId}`]))[0]?.value ?? null

function pulled(hubSeq: number, id: string, rows: HubCommand['rows']): HubCommand & { hubSeq: number } {
  return { commandId: id, type: 'person.create', label: 'Persoon toegevoegd', ts: '2026-12-17T10:00:00Z', deviceId: 'other', authorId: 'account-2', baseHubSeq: null, rows, hubSeq }
}

describe('pushing a shared branch', () => {
  it('creates a branch without commands on the hub, and agrees on open', async () => {
    const branch = await sharedBranch()
    await syncSharedBranches(tree.db, hub, hubTree)
    expect(hub.calls).toEqual(['push create Hypothese@0 0'])
    expect(await agreed(branch.id)).toBe('open')
    hub.calls = []
    await syncSharedBranches(tree.db, hub, hubTree)
    expect(hub.calls).toEqual([])
  })

  // 450 commands one after the other: 5 s alone, over 30 s beside the whole suite on a loaded machine.
  it('sends 450 commands in pushes of 200, 200 and 50, and settles them with their hub numbers', { timeout: 120_000 }, async () => {
    const branch = await sharedBranch()
    for (let i = 0; i < 450; i++) await bus().executeNow(addPerson, { id: `b${i}` })
    await syncSharedBranches(tree.db, hub, hubTree)
    expect(hub.calls).toEqual(['push create Hypothese@0 200', 'push 200', 'push 50'])
    const rows = await states(branch.id)
    expect(rows.every((row) => row.sync_state === 'synced')).toBe(true)
    expect([rows[0]!.hub_seq, rows.at(-1)!.hub_seq]).toEqual([101, 550])
  })

  it('sends a command too large for a push in parts, after the batch before it', async () => {
    const branch = await sharedBranch()
    await bus().executeNow(addPerson, { id: 'small' })
    const many: Command<void, void> = {
      type: 'person.create',
      label: () => 'Veel personen',
      run: (_args, tx) => {
        for (let i = 0; i < 12; i++) tx.insert('persons', { id: `many${i}`, sex: 'U' })
      },
    }
    await bus().executeNow(many, undefined)
    await syncSharedBranches(tree.db, hub, hubTree, { pushBytes: 2_000, partBytes: 900 })
    expect(hub.calls[0]).toBe('push create Hypothese@0 1')
    expect(hub.calls.slice(1).every((call) => call.startsWith('part '))).toBe(true)
    expect(hub.calls.length).toBeGreaterThan(2)
    expect((await states(branch.id)).every((row) => row.sync_state === 'synced')).toBe(true)
  })

  it('takes refused commands of the active branch back out of the tables, counted until acknowledged', async () => {
    const branch = await sharedBranch()
    await bus().executeNow(addPerson, { id: 'kept' })
    const refused = await bus().executeNow(addPerson, { id: 'refused' })
    hub.refuse.set(refused.commandId, 'conflict')
    hub.branches = [{ id: branch.id, name: branch.name, status: 'open', forkedAtHubSeq: 0, authorId: 'account-1', head: null }]
    const outcome = await cycleSharedBranch(tree.db, hub, hubTree, (await getBranch(tree.db, branch.id))!)
    expect(outcome.changed).toBe(true)
    expect(await tree.db.query("SELECT id FROM persons WHERE id IN ('kept', 'refused')")).toEqual([{ id: 'kept' }])
    expect(await states(branch.id)).toEqual([
      { sync_state: 'synced', hub_seq: 101, undone: 0 },
      { sync_state: 'conflict', hub_seq: null, undone: 1 },
    ])
    expect(await countRefused(tree.db, branch.id)).toBe(1)
  })

  it('stops at an answer in another protocol or schema', async () => {
    await sharedBranch()
    hub.answerVersion = { ...version, schemaVersion: hubSchemaVersion + 1 }
    const failure = await syncSharedBranches(tree.db, hub, hubTree).catch((error: unknown) => error)
    expect(failure).toBeInstanceOf(SyncError)
    expect((failure as SyncError).kind).toBe('version')
  })
})

describe('branches from the hub', () => {
  const hubBranch = (over: Partial<HubBranch>): HubBranch => ({ id: 'hb1', name: 'Van Anne', status: 'open', forkedAtHubSeq: 30, authorId: 'account-2', head: null, ...over })

  it('adopts an open branch once the main line is pulled past its fork, and records its commands without applying them', async () => {
    await linkToHub(tree.db, 'account-1', '20')
    hub.branches = [hubBranch({ head: 52 }), hubBranch({ id: 'hb2', status: 'merged' })]
    hub.logs.set('hb1', [
      pulled(51, 'c51', [{ table_name: 'persons', row_id: 'anne1', op: 'insert', before_json: null, after_json: JSON.stringify(personRow('anne1')) }]),
      pulled(52, 'c52', [{ table_name: 'persons', row_id: 'anne2', op: 'insert', before_json: null, after_json: JSON.stringify(personRow('anne2')) }]),
    ])
    expect(await syncSharedBranches(tree.db, hub, hubTree)).toEqual({ changed: false })
    expect(await listBranches(tree.db)).toHaveLength(1)

    await tree.db.executeBatch([{ sql: "UPDATE meta SET value = '30' WHERE key = 'last_pulled_hub_seq'" }])
    expect(await syncSharedBranches(tree.db, hub, hubTree)).toEqual({ changed: true })
    const adopted = (await listBranches(tree.db)).find((branch) => branch.hubBranchId === 'hb1')!
    expect(adopted).toMatchObject({ name: 'Van Anne', parentId: 'main', shared: true, forkedAtHubSeq: 30, lastPulledHubSeq: 52, authorId: 'account-2', status: 'open' })
    expect(await agreed(adopted.id)).toBe('open')
    expect(await states(adopted.id)).toEqual([
      { sync_state: 'synced', hub_seq: 51, undone: 0 },
      { sync_state: 'synced', hub_seq: 52, undone: 0 },
    ])
    expect(await tree.db.query("SELECT id FROM persons WHERE id LIKE 'anne%'")).toEqual([])
    expect((await listBranches(tree.db)).some((branch) => branch.hubBranchId === 'hb2')).toBe(false)
  })

  it('applies pulled commands to the active branch once, an insert of a row that is here kept as an update', async () => {
    const branch = await sharedBranch()
    await syncSharedBranches(tree.db, hub, hubTree)
    await tree.db.executeBatch([{ sql: "INSERT INTO persons (id, sex, created_at, updated_at) VALUES ('here', 'F', 'x', 'x')" }])
    const log = [
      pulled(201, 'c1', [{ table_name: 'persons', row_id: 'new1', op: 'insert', before_json: null, after_json: JSON.stringify(personRow('new1')) }]),
      pulled(202, 'c2', [{ table_name: 'persons', row_id: 'here', op: 'insert', before_json: null, after_json: JSON.stringify({ ...personRow('here'), sex: 'M' }) }]),
      pulled(203, 'c3', [{ table_name: 'persons', row_id: 'new1', op: 'delete', before_json: JSON.stringify(personRow('new1')), after_json: null }]),
    ]
    hub.logs.set(branch.id, log)
    hub.branches = [{ id: branch.id, name: branch.name, status: 'open', forkedAtHubSeq: 0, authorId: 'account-1', head: 203 }]
    expect(await cycleSharedBranch(tree.db, hub, hubTree, (await getBranch(tree.db, branch.id))!)).toEqual({ changed: true })
    expect(await tree.db.query("SELECT id, sex FROM persons WHERE id IN ('here', 'new1')")).toEqual([{ id: 'here', sex: 'M' }])
    const recorded = await tree.db.query<{ op: string; before_json: string | null }>("SELECT op, before_json FROM changes WHERE command_id = 'c2'")
    expect(recorded.map((row) => [row.op, JSON.parse(row.before_json!).sex])).toEqual([['update', 'F']])

    await tree.db.executeBatch([{ sql: 'UPDATE branches SET last_pulled_hub_seq = 0 WHERE id = ?', params: [branch.id] }])
    await cycleSharedBranch(tree.db, hub, hubTree, (await getBranch(tree.db, branch.id))!)
    expect(await tree.db.query("SELECT COUNT(*) AS n FROM changes WHERE command_id IN ('c1', 'c2', 'c3')")).toEqual([{ n: 3 }])
  })

  it('refuses a pulled row for a table that does not travel, writing nothing of the page', async () => {
    const branch = await sharedBranch()
    await syncSharedBranches(tree.db, hub, hubTree)
    hub.logs.set(branch.id, [
      pulled(201, 'c1', [{ table_name: 'persons', row_id: 'ok', op: 'insert', before_json: null, after_json: JSON.stringify(personRow('ok')) }]),
      pulled(202, 'c2', [{ table_name: 'meta', row_id: 'hub_url', op: 'update', before_json: null, after_json: '{"key":"hub_url","value":"https://evil.example"}' }]),
    ])
    hub.branches = [{ id: branch.id, name: branch.name, status: 'open', forkedAtHubSeq: 0, authorId: 'account-1', head: 202 }]
    await expect(cycleSharedBranch(tree.db, hub, hubTree, (await getBranch(tree.db, branch.id))!)).rejects.toThrow(/meta/)
    expect(await tree.db.query("SELECT COUNT(*) AS n FROM changes WHERE command_id IN ('c1', 'c2')")).toEqual([{ n: 0 }])
    expect(await tree.db.query("SELECT id FROM persons WHERE id = 'ok'")).toEqual([])
  })
})

describe('agreeing on a shared branch’s status', () => {
  async function knownBranch(): Promise<Branch> {
    const branch = await sharedBranch()
    await syncSharedBranches(tree.db, hub, hubTree)
    hub.branches = [{ id: branch.id, name: branch.name, status: 'open', forkedAtHubSeq: 0, authorId: 'account-1', head: null }]
    hub.calls = []
    return branch
  }

  it('sends a status changed here, and takes one changed on the hub', async () => {
    const branch = await knownBranch()
    await setBranchReview(tree.db, branch.id, true)
    await syncSharedBranches(tree.db, hub, hubTree)
    expect(hub.calls).toEqual(['status review'])
    expect(await agreed(branch.id)).toBe('review')

    hub.branches[0]!.status = 'merged'
    expect(await syncSharedBranches(tree.db, hub, hubTree)).toEqual({ changed: true })
    expect((await getBranch(tree.db, branch.id))?.status).toBe('merged')
    expect(await agreed(branch.id)).toBe('merged')
  })

  it('lets this device win when both changed, and tries again after a refused status request', async () => {
    const branch = await knownBranch()
    await setBranchReview(tree.db, branch.id, true)
    hub.branches[0]!.status = 'discarded'
    hub.statusFailure = new SyncError('server', 'hub answered 500')
    await syncSharedBranches(tree.db, hub, hubTree)
    expect(await agreed(branch.id)).toBe('open')
    hub.statusFailure = null
    await syncSharedBranches(tree.db, hub, hubTree)
    expect(hub.branches[0]!.status).toBe('review')
    expect([(await getBranch(tree.db, branch.id))?.status, await agreed(branch.id)]).toEqual(['review', 'review'])
  })
})
