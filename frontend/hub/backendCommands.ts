// The back end's hub commands. The back end keeps the hub register and the session
// tokens and makes every request to a hub; the page only names the hub by its id.
import { invoke } from '@/shell/platform/channel'

export interface HubUser {
  id: string
  username: string
}

export interface HubListEntry {
  hubId: string
  url: string
  name: string
  /** A token is stored for the signed-in account. */
  linked: boolean
  user: HubUser | null
}

export interface HubRegistration {
  hubId: string
  url: string
}

export type LoginKind = 'login' | 'redeem' | 'setup'

export interface LoginFields {
  username: string
  password: string
  /** The invitation or set-up code, for `redeem` and `setup`. */
  code?: string
  deviceName?: string
}

export type HubMethod = 'GET' | 'PUT' | 'POST' | 'PATCH' | 'DELETE'

export type QueryPairs = readonly (readonly [string, string])[]

/** Any answer of the hub that is not a redirect, also a 401 or a 500. */
export interface HubReply {
  status: number
  body: string
}

export interface HubMediaTransfer {
  hubId: string
  /** The tree's id on the hub. */
  treeId: string
  treePath: string
  fileName: string
  hash: string
  limitKib: number
}

export function hubRegisterCommand(url: string, name: string, confirmText: string): Promise<HubRegistration> {
  return invoke<HubRegistration>('hub_register', { url, name, confirmText })
}

export function hubLoginCommand(hubId: string, kind: LoginKind, fields: LoginFields): Promise<HubUser> {
  return invoke<HubUser>('hub_login', { hubId, kind, fields })
}

export async function hubLogoutCommand(hubId: string): Promise<void> {
  await invoke('hub_logout', { hubId })
}

export async function hubForgetCommand(hubId: string): Promise<void> {
  await invoke('hub_forget', { hubId })
}

export function hubStatusCommand(hubId: string): Promise<HubListEntry> {
  return invoke<HubListEntry>('hub_status', { hubId })
}

export function hubListCommand(): Promise<HubListEntry[]> {
  return invoke<HubListEntry[]>('hub_list')
}

export function hubRequestCommand(
  hubId: string,
  method: HubMethod,
  path: string,
  query: QueryPairs | null,
  body: unknown,
): Promise<HubReply> {
  return invoke<HubReply>('hub_request', { hubId, method, path, query, body })
}

export function hubMediaUploadCommand(transfer: HubMediaTransfer): Promise<HubReply> {
  return invoke<HubReply>('hub_media_upload', { ...transfer })
}

export function hubMediaDownloadCommand(transfer: HubMediaTransfer): Promise<HubReply> {
  return invoke<HubReply>('hub_media_download', { ...transfer })
}

export function hubMediaPresentCommand(treePath: string, names: readonly string[]): Promise<string[]> {
  return invoke<string[]>('hub_media_present', { treePath, names })
}

export function hubMediaHashCommand(treePath: string, fileName: string): Promise<{ hash: string | null }> {
  return invoke<{ hash: string | null }>('hub_media_hash', { treePath, fileName })
}
