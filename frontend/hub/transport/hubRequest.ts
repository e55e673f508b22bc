// The one generic call to a hub: the back end sends it with the stored token, this
// reads the answer as JSON and turns every failure into a `SyncError`.
import { SyncError } from '../SyncError'
import { hubRequestCommand, type HubMethod, type HubReply, type QueryPairs } from '../backendCommands'
import { toSyncError } from './toSyncError'
import { wireVersion, type WireVersion } from './wireRead'

export interface HubRequestOptions {
  query?: QueryPairs | null
  /** Any JSON value. */
  body?: unknown
}

function isRecord(value: unknown): value is Readonly<Record<string, unknown>> {
  return value !== null && typeof value === 'object' && !Array.isArray(value)
}

function ownMember(value: unknown, key: string): unknown {
  return isRecord(value) && Object.hasOwn(value, key) ? value[key] : undefined
}

function isSuccess(status: number): boolean {
  return status >= 200 && status <= 299
}

/** The answer's JSON. A failure status keeps its meaning when a proxy answered it with a page instead. */
function parsedBody(reply: HubReply): unknown {
  if (reply.body === '') return null
  try {
    return JSON.parse(reply.body) as unknown
  } catch {
    if (!isSuccess(reply.status)) return null
    throw new SyncError('server', `hub answered ${reply.status} without JSON`)
  }
}

/** The failure a status outside 2xx stands for. */
function statusError(status: number, value: unknown): SyncError {
  const code = ownMember(ownMember(value, 'error'), 'code')
  const message = typeof code === 'string' && code !== '' ? `hub answered ${status} ${code}` : `hub answered ${status}`
  if (status === 401) return new SyncError('auth', message)
  if (status === 404) return new SyncError('not_found', message)
  if (status === 422) {
    const hub = ownMember(value, 'hub')
    const version: WireVersion | null = isRecord(hub) ? wireVersion(hub) : null
    return new SyncError('version', message, version)
  }
  if (status === 403 && code === 'revoked') {
    const endedAt = ownMember(value, 'endedAt')
    return new SyncError('revoked', message, null, typeof endedAt === 'string' ? endedAt : null)
  }
  return new SyncError('server', message)
}

/** The answer's JSON value (null for an empty answer); throws a `SyncError` for every failure. */
export async function hubRequest(hubId: string, method: HubMethod, path: string, options: HubRequestOptions = {}): Promise<unknown> {
  let reply: HubReply
  try {
    reply = await hubRequestCommand(hubId, method, path, options.query ?? null, options.body ?? null)
  } catch (failure) {
    throw toSyncError(failure)
  }
  const value = parsedBody(reply)
  if (isSuccess(reply.status)) return value
  throw statusError(reply.status, value)
}
