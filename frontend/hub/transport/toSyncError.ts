// Back-end failure texts begin with a kind word; the engine only needs to know
// whether to wait, to ask the person to sign in again, or to give up on the call.
import { messageOf } from '@/shell/lib/messageOf'
import { ownValue } from '@/shell/lib/ownValue'
import { SyncError, type SyncErrorKind } from '../SyncError'

const kindOfWord: Readonly<Record<string, SyncErrorKind>> = {
  network: 'offline',
  timeout: 'offline',
  not_registered: 'auth',
  hub_auth: 'auth',
  keychain: 'auth',
  refused: 'refused',
  redirect: 'refused',
  too_large: 'refused',
  cancelled: 'refused',
}

export function toSyncError(failure: unknown): SyncError {
  if (failure instanceof SyncError) return failure
  const message = messageOf(failure)
  const colon = message.indexOf(':')
  const word = colon < 0 ? null : message.slice(0, colon).trim()
  return new SyncError((word !== null && ownValue(kindOfWord, word)) || 'server', message)
}
