// What the shared-branch routines ask of the hub transport, and the answers they read.
import type { HubCommand } from '../HubCommand'
import type { PushResult } from '../PushResult'

export type HubBranchStatus = 'open' | 'review' | 'merged' | 'discarded'

export interface HubBranch {
  id: string
  name: string
  status: HubBranchStatus
  forkedAtHubSeq: number
  authorId: string | null
  head: number | null
}

export interface WireVersion {
  protocol: number | null
  schemaVersion: number | null
  hubVersion: string | null
}

export interface PushAnswer extends WireVersion {
  results: PushResult[]
}

export interface PushPartAnswer {
  uploadId: string
  done: boolean
  final: PushAnswer | null
}

export interface BranchPullAnswer extends WireVersion {
  commands: (HubCommand & { hubSeq: number })[]
  more: boolean
}

export interface BranchTransport {
  listBranches(tree: string): Promise<HubBranch[]>
  pushBranch(tree: string, branch: string, body: { commands: HubCommand[]; create?: { name: string; forkedAtHubSeq: number } }): Promise<PushAnswer>
  pushBranchPart(tree: string, branch: string, body: { uploadId: string | null; index: number; count: number; command: HubCommand }): Promise<PushPartAnswer>
  pullBranch(tree: string, branch: string, after: number): Promise<BranchPullAnswer>
  setBranchStatus(tree: string, branch: string, status: HubBranchStatus): Promise<unknown>
}
