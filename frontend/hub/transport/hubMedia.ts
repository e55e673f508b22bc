// Media files between a tree's media folder and a hub, through the back end's transfer
// commands, and what the local folder holds.
import { SyncError } from '../SyncError'
import {
  hubMediaDownloadCommand,
  hubMediaHashCommand,
  hubMediaPresentCommand,
  hubMediaUploadCommand,
  type HubMediaTransfer,
  type HubReply,
} from '../backendCommands'
import { hubMediaLimit } from './hubMediaLimit'
import { toSyncError } from './toSyncError'

export type PutMediaOutcome = 'stored' | 'exists' | 'not_accepted'
export type GetMediaOutcome = 'stored' | 'unavailable'

export interface MediaFile {
  hubId: string
  treeId: string
  treePath: string
  fileName: string
  hash: string
}

function mediaStatusError(status: number): SyncError {
  return new SyncError(status === 401 ? 'auth' : 'server', `hub answered ${status}`)
}

async function hubMediaCall(send: (transfer: HubMediaTransfer) => Promise<HubReply>, file: MediaFile): Promise<number> {
  try {
    const reply = await send({ ...file, limitKib: hubMediaLimit.get() })
    return reply.status
  } catch (failure) {
    throw toSyncError(failure)
  }
}

const putOutcomes: ReadonlyMap<number, PutMediaOutcome> = new Map([
  [201, 'stored'],
  [200, 'exists'],
  [404, 'not_accepted'],
  [409, 'not_accepted'],
])

const getOutcomes: ReadonlyMap<number, GetMediaOutcome> = new Map([
  [200, 'stored'],
  [404, 'unavailable'],
])

export async function putMediaFile(file: MediaFile): Promise<PutMediaOutcome> {
  const status = await hubMediaCall(hubMediaUploadCommand, file)
  const outcome = putOutcomes.get(status)
  if (!outcome) throw mediaStatusError(status)
  return outcome
}

export async function getMediaFile(file: MediaFile): Promise<GetMediaOutcome> {
  const status = await hubMediaCall(hubMediaDownloadCommand, file)
  const outcome = getOutcomes.get(status)
  if (!outcome) throw mediaStatusError(status)
  return outcome
}

export const hubMediaLocal = {
  /** The names that are files in the tree's media folder. */
  async present(treePath: string, names: readonly string[]): Promise<Set<string>> {
    return new Set(await hubMediaPresentCommand(treePath, names))
  },
  /** The SHA-256 of the file, null when it is missing or its name is not a media name. */
  async hash(treePath: string, fileName: string): Promise<string | null> {
    return (await hubMediaHashCommand(treePath, fileName)).hash
  },
}
