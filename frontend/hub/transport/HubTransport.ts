// Every request the sync engine makes to one hub, with its answer read into checked form.
import { hubPath } from './hubPath'
import { hubRequest } from './hubRequest'
import { getMediaFile, putMediaFile, type GetMediaOutcome, type PutMediaOutcome } from './hubMedia'
import { hubProtocol, hubSchemaVersion } from './protocol'
import {
  readBaselinePage,
  readBranchPullAnswer,
  readCreatedTree,
  readHubBranches,
  readHubTrees,
  readMediaPage,
  readPullAnswer,
  readPushAnswer,
  readPushPartAnswer,
  readUploadId,
  type BaselineBlock,
  type BaselinePage,
  type BranchPullAnswer,
  type CreatedHubTree,
  type HubBranch,
  type HubBranchStatus,
  type HubCommand,
  type HubTree,
  type MediaPage,
  type PullAnswer,
  type PushAnswer,
  type PushPartAnswer,
} from './syncWire'

export interface PushBody {
  commands: HubCommand[]
}

export interface PushPartBody {
  /** Null for the first part, then the hub's. */
  uploadId: string | null
  index: number
  count: number
  /** The command with only this part's rows. */
  command: HubCommand
}

export interface BranchPushBody extends PushBody {
  /** Only until the hub has the branch. */
  create?: { name: string; forkedAtHubSeq: number }
}

/** What this program speaks, first in every body the hub must check it on. */
function versioned<T extends object>(body: T) {
  return { protocol: hubProtocol, schemaVersion: hubSchemaVersion, ...body }
}

function partBody(body: PushPartBody) {
  return versioned({ uploadId: body.uploadId, index: body.index, count: body.count, command: body.command })
}

export class HubTransport {
  constructor(
    readonly hubId: string,
    readonly treePath: string | null = null,
  ) {}

  private get(path: string, query: [string, string][] = []) {
    return hubRequest(this.hubId, 'GET', path, { query: query.length > 0 ? query : null })
  }

  private post(path: string, body: unknown) {
    return hubRequest(this.hubId, 'POST', path, { body })
  }

  async listTrees(): Promise<HubTree[]> {
    return readHubTrees(await this.get('/v1/trees'))
  }

  async createTree(name: string): Promise<CreatedHubTree> {
    return readCreatedTree(await this.post('/v1/trees', { name }))
  }

  /** Begins, sends the blocks in order and commits; a failure after the begin aborts the upload. */
  async uploadBaseline(tree: string, schemaVersion: number, blocks: readonly BaselineBlock[]): Promise<void> {
    const path = hubPath`/v1/trees/${tree}/baseline`
    const uploadId = readUploadId(await this.post(path, { action: 'begin', protocol: hubProtocol, schemaVersion }))
    try {
      for (const [index, tables] of blocks.entries())
        await this.post(path, { action: 'block', uploadId, index, tables })
      await this.post(path, { action: 'commit', uploadId })
    } catch (failure) {
      await this.post(path, { action: 'abort', uploadId }).catch(() => undefined)
      throw failure
    }
  }

  async downloadBaseline(tree: string, cursor: string | null): Promise<BaselinePage> {
    return readBaselinePage(await this.get(hubPath`/v1/trees/${tree}/baseline`, cursor === null ? [] : [['cursor', cursor]]))
  }

  async push(tree: string, body: PushBody): Promise<PushAnswer> {
    return readPushAnswer(await this.post(hubPath`/v1/trees/${tree}/push`, versioned({ commands: body.commands })))
  }

  async pushPart(tree: string, body: PushPartBody): Promise<PushPartAnswer> {
    return readPushPartAnswer(await this.post(hubPath`/v1/trees/${tree}/push/parts`, partBody(body)))
  }

  async pull(tree: string, after: number, offset?: number): Promise<PullAnswer> {
    const query: [string, string][] = [['after', String(after)]]
    if (offset !== undefined) query.push(['offset', String(offset)])
    return readPullAnswer(await this.get(hubPath`/v1/trees/${tree}/pull`, query))
  }

  async listBranches(tree: string): Promise<HubBranch[]> {
    return readHubBranches(await this.get(hubPath`/v1/trees/${tree}/branches`))
  }

  async pushBranch(tree: string, branch: string, body: BranchPushBody): Promise<PushAnswer> {
    const sent = body.create === undefined ? { commands: body.commands } : { create: body.create, commands: body.commands }
    return readPushAnswer(await this.post(hubPath`/v1/trees/${tree}/branches/${branch}/push`, versioned(sent)))
  }

  async pushBranchPart(tree: string, branch: string, body: PushPartBody): Promise<PushPartAnswer> {
    return readPushPartAnswer(await this.post(hubPath`/v1/trees/${tree}/branches/${branch}/push/parts`, partBody(body)))
  }

  async pullBranch(tree: string, branch: string, after: number): Promise<BranchPullAnswer> {
    return readBranchPullAnswer(await this.get(hubPath`/v1/trees/${tree}/branches/${branch}/pull`, [['after', String(after)]]))
  }

  async setBranchStatus(tree: string, branch: string, status: HubBranchStatus): Promise<unknown> {
    return this.post(hubPath`/v1/trees/${tree}/branches/${branch}/status`, { status })
  }

  async listMedia(tree: string, after: string | null): Promise<MediaPage> {
    return readMediaPage(await this.get(hubPath`/v1/trees/${tree}/media`, after === null ? [] : [['after', after]]))
  }

  putMedia(tree: string, fileName: string, hash: string): Promise<PutMediaOutcome> {
    return putMediaFile({ hubId: this.hubId, treeId: tree, treePath: this.treePath ?? '', fileName, hash })
  }

  getMedia(tree: string, fileName: string, hash: string): Promise<GetMediaOutcome> {
    return getMediaFile({ hubId: this.hubId, treeId: tree, treePath: this.treePath ?? '', fileName, hash })
  }
}
