// The account commands for the hub screens. Signing in and out and listing pass the
// back end's text on as it is, for the screens to show; the rest become `SyncError`s.
import {
  hubForgetCommand,
  hubListCommand,
  hubLoginCommand,
  hubLogoutCommand,
  hubRegisterCommand,
  hubStatusCommand,
  type HubListEntry,
  type HubRegistration,
  type HubUser,
  type LoginFields,
  type LoginKind,
} from '../backendCommands'
import { toSyncError } from './toSyncError'

async function asSyncError<T>(call: Promise<T>): Promise<T> {
  try {
    return await call
  } catch (failure) {
    throw toSyncError(failure)
  }
}

export const hubAccounts = {
  register(url: string, name: string, confirmText: string): Promise<HubRegistration> {
    return asSyncError(hubRegisterCommand(url, name, confirmText))
  },
  login(hubId: string, kind: LoginKind, fields: LoginFields): Promise<HubUser> {
    return asSyncError(hubLoginCommand(hubId, kind, fields))
  },
  logout(hubId: string): Promise<void> {
    return hubLogoutCommand(hubId)
  },
  forget(hubId: string): Promise<void> {
    return asSyncError(hubForgetCommand(hubId))
  },
  status(hubId: string): Promise<HubListEntry> {
    return hubStatusCommand(hubId)
  },
  list(): Promise<HubListEntry[]> {
    return hubListCommand()
  },
}
