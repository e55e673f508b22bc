// A small hub on loopback that speaks the hub REST protocol from memory, for tests that
// run the front end's hub calls through the real back end. It keeps accounts, devices,
// trees with their commands, baselines, shared branches, media, shares, wipe orders,
// parked intents, invitations and an audit trail; rights and conflicts follow the
// plainest rules that still let a test see each answer the program must handle.
import { createServer, type IncomingMessage, type ServerResponse } from 'node:http'
import type { AddressInfo } from 'node:net'
import { randomUUID } from 'node:crypto'

type Body = any

interface Account {
  id: string
  username: string
  password: string
  role: 'admin' | 'user'
}

interface Device {
  id: string
  name: string
  accountId: string
  lastSeenAt: string | null
}

interface StoredCommand {
  commandId: string
  type: string
  label: string
  ts: string
  deviceId: string
  authorId: string | null
  baseHubSeq: number | null
  rows: { table_name: string; row_id: string; op: string; before_json: string | null; after_json: string | null }[]
  hubSeq: number
}

interface Branch {
  id: string
  name: string
  status: string
  forkedAtHubSeq: number
  authorId: string | null
  commands: StoredCommand[]
}

interface MediaFile {
  bytes: Buffer
  size: number
}

export interface StandInShare {
  id: string
  grantee: string
  scope: Body
  right: 'read' | 'edit'
  includeLiving: boolean
  includeBranches: boolean
  expiresAt: string | null
  wipeOnEnd: boolean
  status: 'active' | 'revoked' | 'expired'
  wipes: { device: string; createdAt: string; doneAt: string | null }[]
  revokedAt: string | null
}

interface Tree {
  id: string
  name: string
  ownerId: string
  commands: StoredCommand[]
  baseline: { schemaVersion: number; hubSeq: number; blocks: Body[] } | null
  branches: Map<string, Branch>
  media: Map<string, MediaFile>
  shares: StandInShare[]
  parked: { id: string; intent: Body; deviceId: string; parkedAt: string; label: string }[]
}

interface Caller {
  account: Account
  device: Device
}

class Answer {
  constructor(
    readonly status: number,
    readonly body: unknown = null,
  ) {}
}

const fail = (status: number, code: string, extra: Body = {}) => new Answer(status, { error: { code }, ...extra })

export interface StandInHubOptions {
  /** The code that sets up the first account. */
  setupCode?: string
  schemaVersion: number
  /** Commands per pull answer and files per media page. */
  pageSize?: number
  /** Rows per slice of a pulled command; a longer first command comes in parts. */
  sliceRows?: number
}

export class StandInHub {
  readonly accounts = new Map<string, Account>()
  readonly devices = new Map<string, Device>()
  readonly tokens = new Map<string, string>()
  readonly trees = new Map<string, Tree>()
  readonly invites = new Map<string, { id: string; code: string; role: 'admin' | 'user'; createdBy: string; expiresAt: string | null }>()
  readonly wipeOrders: { id: string; treeId: string; deviceId: string }[] = []
  readonly audit: { id: string; at: string; event: string; user?: string; device?: string; tree?: string }[] = []
  /** Method, path with query and Authorization header of every request, in order. */
  readonly heard: { method: string; url: string; authorization: string | undefined }[] = []
  schemaVersion: number
  /** Answers the next requests that match with a failure, each once, before anything else is done. */
  readonly refusals: { method: string; path: RegExp; status: number; code: string }[] = []
  private nextSeq = 1
  private readonly uploads = new Map<string, { treeId: string; blocks: Body[] }>()
  private readonly parts = new Map<string, { rows: StoredCommand['rows'] }>()
  private readonly server = createServer((req, res) => void this.serve(req, res))
  url = ''

  constructor(private readonly options: StandInHubOptions) {
    this.schemaVersion = options.schemaVersion
  }

  async start(): Promise<this> {
    await new Promise<void>((resolve) => this.server.listen(0, '127.0.0.1', resolve))
    this.url = `http://127.0.0.1:${(this.server.address() as AddressInfo).port}/`
    return this
  }

  close(): Promise<void> {
    this.server.closeAllConnections()
    return new Promise((resolve) => this.server.close(() => resolve()))
  }

  /** An invitation code for a new account. */
  /** An invitation as the hub hands it out: a code of capitals and digits. */
  invite(role: 'admin' | 'user', createdBy = 'admin'): string {
    const code = randomUUID().replace(/-/g, '').slice(0, 12).toUpperCase()
    this.invites.set(code, { id: randomUUID(), code, role, createdBy, expiresAt: null })
    return code
  }

  /** An account made directly, as an administrator would on the hub. */
  addAccount(username: string, password: string, role: 'admin' | 'user' = 'user'): Account {
    const account = { id: randomUUID(), username, password, role }
    this.accounts.set(account.id, account)
    return account
  }

  park(treeId: string, intent: Body, deviceId: string, label = ''): string {
    const id = randomUUID()
    this.tree(treeId).parked.push({ id, intent, deviceId, parkedAt: new Date().toISOString(), label })
    return id
  }

  /** The next request of that method whose path matches gets the failure instead of its answer. */
  refuseNext(method: string, path: RegExp, status: number, code: string): void {
    this.refusals.push({ method, path, status, code })
  }

  /** A baseline as an older or newer program would have stored it. */
  setBaseline(treeId: string, blocks: Body[], schemaVersion = this.schemaVersion, hubSeq = this.nextSeq - 1): void {
    this.tree(treeId).baseline = { schemaVersion, hubSeq, blocks }
  }

  tree(id: string): Tree {
    const tree = this.trees.get(id)
    if (!tree) throw new Error(`no tree ${id} on the stand-in hub`)
    return tree
  }

  private async serve(req: IncomingMessage, res: ServerResponse): Promise<void> {
    const chunks: Buffer[] = []
    for await (const chunk of req) chunks.push(chunk as Buffer)
    const raw = Buffer.concat(chunks)
    this.heard.push({ method: req.method ?? '', url: req.url ?? '', authorization: req.headers.authorization })
    let answer: Answer | Buffer
    try {
      const url = new URL(req.url ?? '/', 'http://hub')
      const segments = url.pathname.split('/').slice(1).map(decodeURIComponent)
      const isJson = (req.headers['content-type'] ?? '').startsWith('application/json')
      const body = isJson && raw.length > 0 ? JSON.parse(raw.toString('utf8')) : raw
      answer = this.route(req, segments, url.searchParams, body)
    } catch (error) {
      answer = new Answer(400, { error: { code: 'bad_request', detail: String(error) } })
    }
    if (Buffer.isBuffer(answer)) {
      res.writeHead(200, { 'Content-Type': 'application/octet-stream' })
      res.end(answer)
      return
    }
    if (answer.body === null) {
      res.writeHead(answer.status)
      res.end()
    } else {
      res.writeHead(answer.status, { 'Content-Type': 'application/json' })
      res.end(JSON.stringify(answer.body))
    }
  }

  private route(req: IncomingMessage, path: string[], query: URLSearchParams, body: Body): Answer | Buffer {
    const method = req.method ?? 'GET'
    const refusal = this.refusals.findIndex((candidate) => candidate.method === method && candidate.path.test(`/${path.join('/')}`))
    if (refusal >= 0) {
      const [{ status, code }] = this.refusals.splice(refusal, 1)
      return fail(status, code)
    }
    const [v1, first, second, third, fourth, fifth] = path
    if (v1 !== 'v1') return fail(404, 'not_found')
    const key = `${method} ${path.length} ${first}`
    if (key === 'POST 2 login') return this.login(body, (account) => account.username === body.username && account.password === body.password)
    if (key === 'POST 2 setup') return this.setup(body)
    if (key === 'POST 3 invites' && second === 'redeem') return this.redeem(body)

    const caller = this.caller(req.headers.authorization)
    if (!caller) return fail(401, 'token')
    caller.device.lastSeenAt = new Date().toISOString()
    if (key === 'POST 2 logout') {
      for (const [token, deviceId] of this.tokens) if (deviceId === caller.device.id) this.tokens.delete(token)
      return new Answer(204)
    }
    if (key === 'GET 2 trees') return this.listTrees(caller)
    if (key === 'POST 2 trees') return this.createTree(caller, body)
    if (key === 'GET 2 shared') return this.shared(caller)
    if (key === 'GET 2 wipe-orders') return new Answer(200, { orders: this.ordersOf(caller).map(({ id, treeId }) => ({ id, treeId })) })
    if (method === 'POST' && first === 'wipe-orders' && path.length === 4 && third === 'done') return this.wipeDone(caller, second)
    if (key === 'GET 2 invites') return new Answer(200, { invites: [...this.invites.values()].map(({ code: _, ...invite }) => invite) })
    if (method === 'DELETE' && first === 'invites' && path.length === 3) return this.revokeInvite(second)
    if (key === 'GET 2 devices') return this.listDevices(caller, query)
    if (method === 'DELETE' && first === 'devices' && path.length === 3) return this.removeDevice(caller, second)
    if (key === 'GET 2 audit') return new Answer(200, { events: this.audit.slice(-Number(query.get('limit') ?? 100)) })
    if (first !== 'trees' || second === undefined) return fail(404, 'not_found')

    const tree = this.trees.get(second)
    if (!tree) return fail(404, 'no_tree')
    const role = this.roleIn(tree, caller)
    if (role instanceof Answer) return role
    const rest = path.slice(3).join('/')
    if (method === 'GET' && rest === 'pull') return this.pull(tree, role, query)
    if (method === 'POST' && rest === 'push') return this.push(tree, caller, role, body, tree.commands)
    if (method === 'POST' && rest === 'push/parts') return this.pushPart(caller, role, body, tree.commands)
    if (rest === 'baseline') return method === 'GET' ? this.downloadBaseline(tree, query) : this.baselineAction(tree, role, body)
    if (method === 'GET' && rest === 'branches')
      return new Answer(200, { branches: [...tree.branches.values()].map((branch) => this.branchJson(branch)) })
    if (third === 'branches' && fourth !== undefined) return this.branchRoute(tree, caller, role, method, fourth, path.slice(5).join('/'), query, body)
    if (third === 'media') return this.mediaRoute(tree, role, method, fourth, fifth, query, req, body)
    if (third === 'shares') return this.shareRoute(tree, caller, method, fourth, fifth, body)
    if (third === 'parked-intents') {
      if (method === 'GET' && fourth === undefined) return new Answer(200, { intents: tree.parked })
      if (method === 'DELETE' && fourth !== undefined && path.length === 5) {
        const at = tree.parked.findIndex((parked) => parked.id === fourth)
        if (at < 0) return fail(404, 'not_found')
        tree.parked.splice(at, 1)
        return new Answer(204)
      }
    }
    return fail(404, 'not_found')
  }

  private caller(authorization: string | undefined): Caller | null {
    const token = authorization?.startsWith('Bearer ') ? authorization.slice(7) : null
    const device = token === null ? undefined : this.devices.get(this.tokens.get(token) ?? '')
    const account = device && this.accounts.get(device.accountId)
    return device && account ? { account, device } : null
  }

  private note(event: string, caller: Caller | null, tree?: string): void {
    this.audit.push({ id: randomUUID(), at: new Date().toISOString(), event, user: caller?.account.username, device: caller?.device.name, tree })
  }

  private login(body: Body, matches: (account: Account) => boolean): Answer {
    const account = [...this.accounts.values()].find(matches)
    if (!account) return fail(401, 'credentials')
    // Signing in again from the same device name is the same device, as the wipe orders need.
    const name = String(body.deviceName ?? '')
    const known = [...this.devices.values()].find((device) => device.accountId === account.id && device.name === name)
    const device: Device = known ?? { id: randomUUID(), name, accountId: account.id, lastSeenAt: null }
    this.devices.set(device.id, device)
    const token = randomUUID()
    this.tokens.set(token, device.id)
    this.note('login', { account, device })
    return new Answer(200, { token, user: { id: account.id, username: account.username } })
  }

  private setup(body: Body): Answer {
    if (this.accounts.size > 0 || body.code !== (this.options.setupCode ?? 'setup')) return fail(403, 'setup_done')
    const account = this.addAccount(String(body.username), String(body.password), 'admin')
    return this.login(body, (candidate) => candidate === account)
  }

  private redeem(body: Body): Answer {
    const invite = this.invites.get(String(body.code))
    if (!invite) return fail(404, 'no_invite')
    this.invites.delete(invite.code)
    const account = this.addAccount(String(body.username), String(body.password), invite.role)
    return this.login(body, (candidate) => candidate === account)
  }

  private activeShare(tree: Tree, caller: Caller): StandInShare | undefined {
    return tree.shares.findLast((share) => share.grantee === caller.account.username)
  }

  /** The caller's role in the tree, or the answer that keeps it out. */
  private roleIn(tree: Tree, caller: Caller): string | Answer {
    if (tree.ownerId === caller.account.id) return 'owner'
    const share = this.activeShare(tree, caller)
    if (!share) return fail(404, 'no_tree')
    if (share.status !== 'active') return fail(403, 'revoked', { endedAt: share.revokedAt ?? share.expiresAt })
    return share.right === 'edit' ? 'editor' : 'viewer'
  }

  private listTrees(caller: Caller): Answer {
    const trees = []
    for (const tree of this.trees.values()) {
      const role = this.roleIn(tree, caller)
      if (role instanceof Answer) continue
      const owner = this.accounts.get(tree.ownerId)
      trees.push(role === 'owner' ? { id: tree.id, name: tree.name, role } : { id: tree.id, name: tree.name, ownerName: owner?.username, role })
    }
    return new Answer(200, { trees })
  }

  private createTree(caller: Caller, body: Body): Answer {
    if (typeof body?.name !== 'string') return fail(400, 'name')
    const tree: Tree = {
      id: randomUUID(),
      name: body.name,
      ownerId: caller.account.id,
      commands: [],
      baseline: null,
      branches: new Map(),
      media: new Map(),
      shares: [],
      parked: [],
    }
    this.trees.set(tree.id, tree)
    this.note('tree.create', caller, tree.id)
    return new Answer(201, { id: tree.id, role: 'owner' })
  }

  private version() {
    return { protocol: 1, schemaVersion: this.schemaVersion, hubVersion: 'stand-in' }
  }

  /** The answer to a body whose protocol or schema this hub does not speak, or null. */
  private versionMismatch(body: Body): Answer | null {
    if (body?.protocol === 1 && body?.schemaVersion === this.schemaVersion) return null
    return fail(422, 'version', { hub: this.version() })
  }

  private pull(tree: Tree, role: string, query: URLSearchParams): Answer {
    const after = Number(query.get('after') ?? 0)
    const pageSize = this.options.pageSize ?? 100
    const newer = tree.commands.filter((command) => command.hubSeq > after)
    const answer = { ...this.version(), role }
    const slice = this.options.sliceRows
    if (newer.length > 0 && slice !== undefined && newer[0].rows.length > slice) {
      const offset = Number(query.get('offset') ?? 0)
      const end = offset + slice
      const next = end < newer[0].rows.length ? end : null
      return new Answer(200, { ...answer, commands: [{ ...newer[0], rows: newer[0].rows.slice(offset, end) }], more: true, part: { next } })
    }
    return new Answer(200, { ...answer, commands: newer.slice(0, pageSize), more: newer.length > pageSize })
  }

  /** Accepts each command unless the caller may not write or it changes a row another device changed since its base. */
  private accept(caller: Caller, role: string, command: Body, log: StoredCommand[]) {
    const known = log.find((stored) => stored.commandId === command?.commandId)
    if (known) return { commandId: known.commandId, status: 'accepted', hubSeq: known.hubSeq }
    if (typeof command?.commandId !== 'string' || !Array.isArray(command.rows)) {
      return { commandId: String(command?.commandId ?? ''), status: 'rejected', reason: 'invalid' }
    }
    if (role === 'viewer') return { commandId: command.commandId, status: 'rejected', reason: 'rights' }
    const rows = new Set(command.rows.map((row: Body) => `${row.table_name}/${row.row_id}`))
    const base = command.baseHubSeq ?? 0
    const clash = log.some(
      (stored) =>
        stored.hubSeq > base &&
        stored.deviceId !== command.deviceId &&
        stored.rows.some((row) => rows.has(`${row.table_name}/${row.row_id}`)),
    )
    if (clash) return { commandId: command.commandId, status: 'rejected', reason: 'conflict' }
    const stored: StoredCommand = { ...command, authorId: caller.account.id, hubSeq: this.nextSeq++ }
    log.push(stored)
    return { commandId: stored.commandId, status: 'accepted', hubSeq: stored.hubSeq }
  }

  private push(tree: Tree, caller: Caller, role: string, body: Body, log: StoredCommand[]): Answer {
    const mismatch = this.versionMismatch(body)
    if (mismatch) return mismatch
    if (!Array.isArray(body.commands)) return fail(400, 'commands')
    const results = body.commands.map((command: Body) => this.accept(caller, role, command, log))
    this.note('push', caller, tree.id)
    return new Answer(200, { ...this.version(), results })
  }

  private pushPart(caller: Caller, role: string, body: Body, log: StoredCommand[]): Answer {
    const mismatch = this.versionMismatch(body)
    if (mismatch) return mismatch
    const uploadId = body.uploadId === null ? randomUUID() : String(body.uploadId)
    const upload = body.uploadId === null ? { rows: [] } : this.parts.get(uploadId)
    if (!upload || !Array.isArray(body.command?.rows)) return fail(404, 'no_upload')
    this.parts.set(uploadId, upload)
    upload.rows.push(...body.command.rows)
    if (body.index < body.count - 1) return new Answer(200, { uploadId, done: false })
    this.parts.delete(uploadId)
    const result = this.accept(caller, role, { ...body.command, rows: upload.rows }, log)
    return new Answer(200, { uploadId, done: true, ...this.version(), results: [result] })
  }

  private baselineAction(tree: Tree, role: string, body: Body): Answer {
    if (role !== 'owner') return fail(403, 'rights')
    if (body?.action === 'begin') {
      const mismatch = this.versionMismatch(body)
      if (mismatch) return mismatch
      const uploadId = randomUUID()
      this.uploads.set(uploadId, { treeId: tree.id, blocks: [] })
      return new Answer(200, { uploadId })
    }
    const upload = this.uploads.get(String(body?.uploadId))
    if (!upload || upload.treeId !== tree.id) return fail(404, 'no_upload')
    if (body.action === 'block') {
      if (body.index !== upload.blocks.length) return fail(400, 'block_order')
      upload.blocks.push(body.tables)
    } else if (body.action === 'commit') {
      tree.baseline = { schemaVersion: this.schemaVersion, hubSeq: this.nextSeq - 1, blocks: upload.blocks }
      this.uploads.delete(String(body.uploadId))
    } else if (body.action === 'abort') {
      this.uploads.delete(String(body.uploadId))
    } else {
      return fail(400, 'action')
    }
    return new Answer(204)
  }

  private downloadBaseline(tree: Tree, query: URLSearchParams): Answer {
    if (!tree.baseline) return fail(404, 'no_baseline')
    const index = Number(query.get('cursor') ?? 0)
    const { schemaVersion, hubSeq, blocks } = tree.baseline
    const cursor = index + 1 < blocks.length ? String(index + 1) : null
    return new Answer(200, { schemaVersion, hubSeq, tables: blocks[index] ?? {}, cursor })
  }

  private branchJson(branch: Branch) {
    const { commands, ...rest } = branch
    return { ...rest, head: commands.at(-1)?.hubSeq ?? null }
  }

  private branchRoute(tree: Tree, caller: Caller, role: string, method: string, id: string, rest: string, query: URLSearchParams, body: Body): Answer {
    let branch = tree.branches.get(id)
    if (method === 'POST' && rest === 'push' && !branch && body?.create) {
      if (role === 'viewer') return fail(403, 'rights')
      branch = { id, name: String(body.create.name), status: 'open', forkedAtHubSeq: Number(body.create.forkedAtHubSeq), authorId: caller.account.id, commands: [] }
      tree.branches.set(id, branch)
    }
    if (!branch) return fail(404, 'no_branch')
    if (method === 'POST' && rest === 'push') return this.push(tree, caller, role, body, branch.commands)
    if (method === 'POST' && rest === 'push/parts') return this.pushPart(caller, role, body, branch.commands)
    if (method === 'GET' && rest === 'pull') {
      const after = Number(query.get('after') ?? 0)
      const newer = branch.commands.filter((command) => command.hubSeq > after)
      const pageSize = this.options.pageSize ?? 100
      return new Answer(200, { ...this.version(), commands: newer.slice(0, pageSize), more: newer.length > pageSize })
    }
    if (method === 'POST' && rest === 'status') {
      if (!['open', 'review', 'merged', 'discarded'].includes(body?.status)) return fail(400, 'status')
      branch.status = body.status
      return new Answer(204)
    }
    return fail(404, 'not_found')
  }

  private mediaRoute(tree: Tree, role: string, method: string, name: string | undefined, action: string | undefined, query: URLSearchParams, req: IncomingMessage, body: Body): Answer | Buffer {
    if (name === undefined && method === 'GET') {
      const after = query.get('after')
      const names = [...tree.media.entries()].filter(([n, file]) => file.bytes.length === file.size && (after === null || n > after)).map(([n]) => n).sort()
      const pageSize = this.options.pageSize ?? 100
      const page = names.slice(0, pageSize)
      return new Answer(200, { files: page.map((n) => ({ name: n })), next: names.length > pageSize ? page.at(-1) : null })
    }
    if (name === undefined) return fail(404, 'not_found')
    const file = tree.media.get(name)
    if (method === 'GET' && action === 'upload') {
      if (file && file.bytes.length === file.size) return new Answer(200, { status: 'exists' })
      return new Answer(200, { offset: file?.bytes.length ?? 0 })
    }
    if (action !== undefined) return fail(404, 'not_found')
    if (method === 'PUT') {
      if (role === 'viewer') return fail(409, 'rights')
      const range = /^bytes (\d+)-(\d+)\/(\d+)$/.exec(String(req.headers['content-range'] ?? ''))
      if (!range || !Buffer.isBuffer(body)) return fail(400, 'range')
      const [from, size] = [Number(range[1]), Number(range[3])]
      const before = from === 0 ? Buffer.alloc(0) : file?.bytes.subarray(0, from)
      if (!before || before.length !== from) return fail(409, 'offset')
      tree.media.set(name, { bytes: Buffer.concat([before, body]), size })
      return new Answer(201)
    }
    if (method === 'GET') {
      if (!file || file.bytes.length !== file.size) return fail(404, 'no_file')
      const range = /^bytes=(\d+)-$/.exec(String(req.headers.range ?? ''))
      return range ? file.bytes.subarray(Number(range[1])) : file.bytes
    }
    return fail(404, 'not_found')
  }

  private shareRoute(tree: Tree, caller: Caller, method: string, id: string | undefined, action: string | undefined, body: Body): Answer {
    if (tree.ownerId !== caller.account.id) return fail(403, 'rights')
    if (id === undefined && method === 'GET') return new Answer(200, { shares: tree.shares.map(({ revokedAt: _, ...share }) => share) })
    if (id === undefined && method === 'POST') {
      if (![...this.accounts.values()].some((account) => account.username === body?.grantee)) return fail(404, 'no_account')
      tree.shares.push({ ...body, id: randomUUID(), status: 'active', wipes: [], revokedAt: null })
      this.note('share.create', caller, tree.id)
      return new Answer(201)
    }
    const share = tree.shares.find((candidate) => candidate.id === id)
    if (!share) return fail(404, 'no_share')
    if (method === 'PATCH' && action === undefined) {
      const { grantee: _g, id: _i, status: _s, wipes: _w, ...terms } = body ?? {}
      Object.assign(share, terms)
      return new Answer(204)
    }
    if (method === 'POST' && action === 'revoke') {
      this.revoke(tree, share, body?.wipe === true)
      return new Answer(204)
    }
    return fail(404, 'not_found')
  }

  /** Ends a share as its owner would; with `wipe`, every device of the grantee is ordered to remove its copy. */
  revoke(tree: Tree, share: StandInShare, wipe: boolean): void {
    share.status = 'revoked'
    share.revokedAt = new Date().toISOString()
    if (!wipe) return
    const grantee = [...this.accounts.values()].find((account) => account.username === share.grantee)
    for (const device of this.devices.values()) {
      if (device.accountId !== grantee?.id) continue
      this.wipeOrders.push({ id: randomUUID(), treeId: tree.id, deviceId: device.id })
      share.wipes.push({ device: device.name, createdAt: share.revokedAt, doneAt: null })
    }
  }

  /** A share of the tree for the account, as its owner would make it. */
  share(treeId: string, grantee: string, right: 'read' | 'edit' = 'edit'): StandInShare {
    const share: StandInShare = {
      id: randomUUID(), grantee, scope: { kind: 'tree' }, right, includeLiving: true, includeBranches: false,
      expiresAt: null, wipeOnEnd: true, status: 'active', wipes: [], revokedAt: null,
    }
    this.tree(treeId).shares.push(share)
    return share
  }

  private shared(caller: Caller): Answer {
    const shared = []
    for (const tree of this.trees.values()) {
      for (const share of tree.shares) {
        if (share.grantee !== caller.account.username) continue
        const { right, status, expiresAt, revokedAt } = share
        const owner = this.accounts.get(tree.ownerId)?.username ?? ''
        shared.push({ shareId: share.id, treeId: tree.id, treeName: tree.name, owner, right, status, expiresAt, revokedAt })
      }
    }
    return new Answer(200, { shared })
  }

  private ordersOf(caller: Caller) {
    return this.wipeOrders.filter((order) => order.deviceId === caller.device.id)
  }

  private wipeDone(caller: Caller, id: string): Answer {
    const at = this.wipeOrders.findIndex((order) => order.id === id && order.deviceId === caller.device.id)
    if (at < 0) return fail(404, 'no_order')
    const [order] = this.wipeOrders.splice(at, 1)
    for (const share of this.tree(order.treeId).shares)
      for (const wipe of share.wipes) if (wipe.device === caller.device.name && wipe.doneAt === null) wipe.doneAt = new Date().toISOString()
    return new Answer(204)
  }

  private revokeInvite(id: string): Answer {
    const invite = [...this.invites.values()].find((candidate) => candidate.id === id)
    if (!invite) return fail(404, 'no_invite')
    this.invites.delete(invite.code)
    return new Answer(204)
  }

  private listDevices(caller: Caller, query: URLSearchParams): Answer {
    const all = query.get('all') === '1'
    const devices = [...this.devices.values()]
      .filter((device) => (all ? device.accountId === caller.account.id : device.id === caller.device.id))
      .map((device) => ({
        id: device.id,
        name: device.name,
        current: device.id === caller.device.id,
        username: caller.account.username,
        lastSeenAt: device.lastSeenAt,
      }))
    return new Answer(200, { devices })
  }

  private removeDevice(caller: Caller, id: string): Answer {
    const device = this.devices.get(id)
    if (!device || device.accountId !== caller.account.id) return fail(404, 'no_device')
    this.devices.delete(id)
    for (const [token, deviceId] of this.tokens) if (deviceId === id) this.tokens.delete(token)
    return new Answer(204)
  }
}

export function startStandInHub(options: StandInHubOptions): Promise<StandInHub> {
  return new StandInHub(options).start()
}
