// The wire forms of synchronisation: commands, push and pull answers, baselines,
// trees, shared branches and the media list, each with the reader of the hub's answer.
import { ownValue } from '@/shell/lib/ownValue'
import {
  flag,
  nullableCount,
  nullableText,
  outOfShape,
  wireAnswerList,
  wireChoice,
  wireCount,
  wireId,
  wireList,
  wireMember,
  wireObject,
  wireText,
  wireVersion,
  type WireObject,
  type WireVersion,
} from './wireRead'

export type ChangeOp = 'insert' | 'update' | 'delete'

export interface HubChangeRow {
  table_name: string
  row_id: string
  op: ChangeOp
  /** The row's JSON text before and after the change. */
  before_json: string | null
  after_json: string | null
}

export interface HubCommand {
  commandId: string
  type: string
  label: string
  ts: string
  /** Empty when unknown. */
  deviceId: string
  authorId: string | null
  baseHubSeq: number | null
  rows: HubChangeRow[]
}

export interface PulledHubCommand extends HubCommand {
  hubSeq: number
}

export interface PushResult {
  commandId: string
  /** `accepted`; any other value is a rejection. */
  status: string
  hubSeq: number | null
  reason: string | null
}

export interface PushAnswer extends WireVersion {
  results: PushResult[]
}

export interface PushPartAnswer {
  uploadId: string
  done: boolean
  /** Only in the answer to the last part. */
  final: PushAnswer | null
}

export interface PullAnswer extends WireVersion {
  role: string | null
  commands: PulledHubCommand[]
  more: boolean
  /** Present when the first command comes in slices: the offset of its next slice, null after the last. */
  part: { next: number | null } | null
}

export interface BranchPullAnswer extends WireVersion {
  commands: PulledHubCommand[]
  more: boolean
}

export type BaselineValue = string | number | boolean | null

/** Table name to rows, each row column name to value. */
export type BaselineBlock = Record<string, Record<string, BaselineValue>[]>

export interface BaselinePage {
  schemaVersion: number
  hubSeq: number
  tables: BaselineBlock
  /** Null at the end. */
  cursor: string | null
}

export interface HubTree {
  id: string
  name: string
  /** Set when someone else owns the tree and shares it with this account. */
  ownerName: string | null
  role: string
}

export interface CreatedHubTree {
  id: string
  role: string
}

export type HubBranchStatus = 'open' | 'review' | 'merged' | 'discarded'

const hubBranchStatuses: readonly HubBranchStatus[] = ['open', 'review', 'merged', 'discarded']

export interface HubBranch {
  id: string
  name: string
  status: HubBranchStatus
  forkedAtHubSeq: number
  authorId: string | null
  /** The hub sequence number of the branch's newest command; null while it has none. */
  head: number | null
}

export interface MediaEntry {
  name: string
}

export interface MediaPage {
  files: MediaEntry[]
  /** The cursor of the next page, null at the end. */
  next: string | null
}

const changeOps: readonly ChangeOp[] = ['insert', 'update', 'delete']

function readChangeRow(value: unknown, where: string): HubChangeRow {
  const row = wireObject(value, where)
  return {
    table_name: wireText(row, 'table_name', where),
    row_id: wireId(row, 'row_id', where),
    op: wireChoice(row, 'op', where, changeOps),
    before_json: nullableText(row, 'before_json', where),
    after_json: nullableText(row, 'after_json', where),
  }
}

function readPulledCommand(value: unknown, where: string): PulledHubCommand {
  const command = wireObject(value, where)
  const deviceId = nullableText(command, 'deviceId', where)
  return {
    commandId: wireId(command, 'commandId', where),
    type: wireText(command, 'type', where),
    label: wireText(command, 'label', where),
    ts: wireText(command, 'ts', where),
    deviceId: deviceId ?? '',
    authorId: nullableText(command, 'authorId', where),
    baseHubSeq: nullableCount(command, 'baseHubSeq', where),
    rows: wireList(command, 'rows', where, readChangeRow),
    hubSeq: wireCount(command, 'hubSeq', where),
  }
}

function readPushResult(value: unknown, where: string): PushResult {
  const result = wireObject(value, where)
  const status = wireText(result, 'status', where)
  return {
    commandId: wireId(result, 'commandId', where),
    status,
    // An accepted command without its place on the hub could never be pulled back in order.
    hubSeq: status === 'accepted' ? wireCount(result, 'hubSeq', where) : nullableCount(result, 'hubSeq', where),
    reason: nullableText(result, 'reason', where),
  }
}

export function readPushAnswer(value: unknown): PushAnswer {
  const answer = wireObject(value, '')
  return { ...wireVersion(answer), results: wireList(answer, 'results', '', readPushResult) }
}

export function readPushPartAnswer(value: unknown): PushPartAnswer {
  const answer = wireObject(value, '')
  const done = flag(answer, 'done', '')
  return { uploadId: wireId(answer, 'uploadId', ''), done, final: done ? readPushAnswer(answer) : null }
}

export function readPullAnswer(value: unknown): PullAnswer {
  const answer = wireObject(value, '')
  const part = Object.hasOwn(answer, 'part') && answer.part !== null ? wireMember(answer, 'part', '') : null
  return {
    ...wireVersion(answer),
    role: nullableText(answer, 'role', ''),
    commands: wireList(answer, 'commands', '', readPulledCommand),
    more: flag(answer, 'more', ''),
    part: part && { next: nullableCount(part, 'next', 'part') },
  }
}

export function readBranchPullAnswer(value: unknown): BranchPullAnswer {
  const answer = wireObject(value, '')
  return {
    ...wireVersion(answer),
    commands: wireList(answer, 'commands', '', readPulledCommand),
    more: flag(answer, 'more', ''),
  }
}

function readBaselineValue(value: unknown, where: string): BaselineValue {
  if (value === null || typeof value === 'string' || typeof value === 'boolean') return value
  // A whole number beyond 2^53 has already lost digits in JSON.parse.
  if (typeof value === 'number' && (!Number.isInteger(value) || Number.isSafeInteger(value))) return value
  throw outOfShape(where)
}

// Names come from the hub: fromEntries makes even "__proto__" a plain own member.
function readBaselineBlock(object: WireObject, where: string): BaselineBlock {
  const tables = wireMember(object, 'tables', where)
  return Object.fromEntries(
    Object.keys(tables).map((table) => [
      table,
      wireList(tables, table, 'tables', (row, rowWhere) => {
        const columns = wireObject(row, rowWhere)
        return Object.fromEntries(
          Object.keys(columns).map((column) => [column, readBaselineValue(ownValue(columns, column), `${rowWhere}.${column}`)]),
        )
      }),
    ]),
  )
}

export function readBaselinePage(value: unknown): BaselinePage {
  const answer = wireObject(value, '')
  const cursor = nullableText(answer, 'cursor', '')
  return {
    schemaVersion: wireCount(answer, 'schemaVersion', ''),
    hubSeq: wireCount(answer, 'hubSeq', ''),
    tables: readBaselineBlock(answer, ''),
    cursor: cursor === '' ? null : cursor,
  }
}

export function readUploadId(value: unknown): string {
  return wireId(wireObject(value, ''), 'uploadId', '')
}

function readHubTree(value: unknown, where: string): HubTree {
  const tree = wireObject(value, where)
  return {
    id: wireId(tree, 'id', where),
    name: wireText(tree, 'name', where),
    ownerName: nullableText(tree, 'ownerName', where),
    role: wireText(tree, 'role', where),
  }
}

export function readHubTrees(value: unknown): HubTree[] {
  return wireAnswerList(value, 'trees', readHubTree)
}

export function readCreatedTree(value: unknown): CreatedHubTree {
  const answer = wireObject(value, '')
  return { id: wireId(answer, 'id', ''), role: wireText(answer, 'role', '') }
}

function readHubBranch(value: unknown, where: string): HubBranch {
  const branch = wireObject(value, where)
  return {
    id: wireId(branch, 'id', where),
    name: wireText(branch, 'name', where),
    status: wireChoice(branch, 'status', where, hubBranchStatuses),
    forkedAtHubSeq: wireCount(branch, 'forkedAtHubSeq', where),
    authorId: nullableText(branch, 'authorId', where),
    head: nullableCount(branch, 'head', where),
  }
}

export function readHubBranches(value: unknown): HubBranch[] {
  return wireAnswerList(value, 'branches', readHubBranch)
}

export function readMediaPage(value: unknown): MediaPage {
  const answer = wireObject(value, '')
  const next = nullableText(answer, 'next', '')
  return {
    files: wireList(answer, 'files', '', (file, where) => ({ name: wireText(wireObject(file, where), 'name', where) })),
    next: next === '' ? null : next,
  }
}
