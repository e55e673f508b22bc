// Keeps one open tree in step with its hub tree. A cycle takes in what other devices
// pushed, sends what this device made, takes in again (bringing back its own commands
// in their final order), and then brings the shared branches up to date. The sync
// store decides when cycles run; the engine only runs them.
import { readMeta } from '@/tree/keyValues'
import type { TreeEvents } from '@/tree/events/treeEvents'
import type { TreeDb } from '@/tree/TreeDb'
import { readActiveBranch } from '@/versions/activeBranch'
import { getBranch, mainBranch, type Branch } from '@/versions/branchRecord'
import { countRefused } from '../branches/shareBranch'
import { cycleSharedBranch, syncSharedBranches } from '../branches/sharedBranchSync'
import type { BranchTransport } from '../branches/sharedBranchContext'
import { partBytes as defaultPartBytes } from '../commandParts'
import { isLinked, readHubMeta } from '../hubMeta'
import { mergePulledCommands } from '../merge/mergePulledCommands'
import { checkVersion, versionVerdict, type VersionVerdict } from '../merge/versionVerdict'
import { pendingCommands } from '../pendingCommands'
import { pushInBatches } from '../pushBatches'
import { pushResultStatements } from '../pushResults'
import { SyncError } from '../SyncError'
import type { HubTransport } from '../transport/HubTransport'
import type { PulledHubCommand, PushAnswer } from '../transport/syncWire'
import { buildSyncStatus, syncCounts, type HubSyncStatus } from './syncStatus'
import { upsertStatement } from '@/tree/statements'
import { writeDirectly } from '@/tree/directWrites'

export type SyncTransport = Pick<HubTransport, 'pull' | 'push' | 'pushPart'>

export interface SyncEngineOptions {
  events?: TreeEvents
  /** Without it shared branches never synchronise. */
  branches?: BranchTransport
  /** Runs work inside the command bus's exclusive section; without it the work runs directly. */
  exclusive?: <T>(work: () => Promise<T>) => Promise<T>
  pushBytes?: number
  partBytes?: number
  now?: () => string
}

const commandsPerPush = 500
const defaultPushBytes = 6 * 1024 * 1024

export class SyncEngine {
  running = false
  lastError: SyncError | null = null
  version: VersionVerdict | null = null
  lastSyncAt: string | null = null

  private readonly exclusive: <T>(work: () => Promise<T>) => Promise<T>
  private readonly now: () => string

  constructor(
    readonly db: Pick<TreeDb, 'query' | 'executeBatch'>,
    readonly transport: SyncTransport,
    readonly opts: SyncEngineOptions = {},
  ) {
    this.exclusive = opts.exclusive ?? ((work) => work())
    this.now = opts.now ?? (() => new Date().toISOString())
  }

  /** The active branch record when it is not the main line, and whether it travels. */
  private async activeBranch(): Promise<{ branch: Branch | null; shared: boolean }> {
    const id = await readActiveBranch(this.db)
    if (id === mainBranch) return { branch: null, shared: false }
    const branch = await getBranch(this.db, id)
    return { branch, shared: branch !== null && branch.shared && this.opts.branches !== undefined }
  }

  async status(): Promise<HubSyncStatus> {
    const meta = await readHubMeta(this.db)
    const { branch, shared } = await this.activeBranch()
    const counts = await syncCounts(this.db, shared && branch ? branch.id : mainBranch)
    if (shared && branch) counts.review = await countRefused(this.db, branch.id)
    return buildSyncStatus({
      linked: isLinked(meta),
      paused: branch !== null && !shared,
      running: this.running,
      lastError: this.lastError,
      version: this.version,
      lastSyncAt: this.lastSyncAt,
      counts,
    })
  }

  async cycle(): Promise<HubSyncStatus> {
    if (this.running) return this.status()
    const meta = await readHubMeta(this.db)
    if (!isLinked(meta) || meta.hubTreeId === null) return this.status()
    const tree = meta.hubTreeId
    const { branch, shared } = await this.activeBranch()
    // A private branch never travels.
    if (branch !== null && !shared) return this.status()
    this.running = true
    try {
      if (branch !== null && this.opts.branches) {
        const outcome = await cycleSharedBranch(this.db, this.opts.branches, tree, branch, this.branchOptions())
        if (outcome.changed) this.opts.events?.emit('sync.applied', { commands: 1 })
      } else {
        await this.pull(tree)
        await this.push(tree)
        await this.pull(tree)
        if (this.opts.branches) await this.branchList(tree, this.opts.branches)
      }
      this.lastError = null
      this.version = null
      this.lastSyncAt = this.now()
    } catch (failure) {
      this.lastError = failure instanceof SyncError ? failure : new SyncError('server', 'sync failed')
      if (this.lastError.kind === 'version' && this.lastError.hub) this.version = versionVerdict(this.lastError.hub)
    } finally {
      this.running = false
    }
    return this.status()
  }

  private branchOptions() {
    return { now: this.now, exclusive: this.exclusive, pushBytes: this.opts.pushBytes, partBytes: this.opts.partBytes }
  }

  /** Every page first, then one merge: a failure while pulling leaves the tree as it was. */
  async pull(tree: string): Promise<void> {
    let after = (await readHubMeta(this.db)).lastPulledHubSeq ?? 0
    const collected: PulledHubCommand[] = []
    for (;;) {
      const answer = await this.transport.pull(tree, after)
      checkVersion(answer)
      if (answer.role !== null) await this.keepRole(answer.role)
      const [first] = answer.commands
      if (answer.part && first) {
        collected.push(await this.wholeCommand(tree, after, first, answer.part.next))
      } else {
        collected.push(...answer.commands)
      }
      const last = answer.commands.at(-1)
      // A hub that answers the same page again would otherwise be asked for ever.
      if (!last || !answer.more || last.hubSeq <= after) break
      after = last.hubSeq
    }
    const merged = await this.exclusive(async () => {
      const result = await mergePulledCommands(this.db, collected)
      if (result.statements.length > 0) await writeDirectly(this.db, 'hubChanges', result.statements)
      return result
    })
    if (merged.changed) this.opts.events?.emit('sync.applied', { commands: merged.applied })
  }

  /** The first command of a pull that comes in pieces, with the rows of every piece. */
  private async wholeCommand(tree: string, after: number, first: PulledHubCommand, next: number | null): Promise<PulledHubCommand> {
    const rows = [...first.rows]
    const asked = new Set<number>()
    let offset = next
    while (offset !== null) {
      if (asked.has(offset)) throw new SyncError('server', 'hub repeated a piece of a command')
      asked.add(offset)
      const piece = await this.transport.pull(tree, after, offset)
      checkVersion(piece)
      rows.push(...(piece.commands[0]?.rows ?? []))
      offset = piece.part?.next ?? null
    }
    return { ...first, rows }
  }

  async keepRole(role: string): Promise<void> {
    if ((await readMeta(this.db, 'hub_role')) === role) return
    await writeDirectly(this.db, 'sync', [upsertStatement('meta', { key: 'hub_role', value: role })])
  }

  async push(tree: string): Promise<void> {
    const record = async (answer: PushAnswer) => {
      checkVersion(answer)
      const statements = pushResultStatements(answer.results)
      if (statements.length > 0) await writeDirectly(this.db, 'sync', statements)
    }
    await pushInBatches(await pendingCommands(this.db, mainBranch), {
      maxCommands: commandsPerPush,
      pushBytes: this.opts.pushBytes ?? defaultPushBytes,
      partBytes: this.opts.partBytes ?? defaultPartBytes,
      sendBatch: async (commands) => {
        if (commands.length > 0) await record(await this.transport.push(tree, { commands }))
      },
      sendPart: (body) => this.transport.pushPart(tree, body),
      recordParts: record,
    })
  }

  async branchList(tree: string, branches: BranchTransport): Promise<void> {
    try {
      const outcome = await syncSharedBranches(this.db, branches, tree, this.branchOptions())
      if (outcome.changed) this.opts.events?.emit('sync.applied', { commands: 0 })
    } catch (failure) {
      // A hub without shared branches answers the list as unknown; the main line still went well.
      if (failure instanceof SyncError && failure.kind === 'not_found') return
      throw failure
    }
  }
}
