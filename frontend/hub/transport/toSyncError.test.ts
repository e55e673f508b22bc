import { describe, expect, it } from 'vitest'
import { CommandError } from '@/shell/platform/channel'
import { SyncError } from '../SyncError'
import { toSyncError } from './toSyncError'

describe('the kind of a failed hub command', () => {
  it.each([
    ['network: the hub cannot be reached', 'offline'],
    ['timeout: the hub did not answer within 20 s', 'offline'],
    ['not_registered: this hub is not registered on this device', 'auth'],
    ['hub_auth: the hub answered 401', 'auth'],
    ['keychain: locked', 'auth'],
    ['refused: path /v1/x? is not allowed', 'refused'],
    ['redirect: the hub answered with a redirect (302), which is not followed', 'refused'],
    ['too_large: the hub\'s answer is too large', 'refused'],
    ['cancelled: the address was not confirmed', 'refused'],
    [' network : spaced word', 'offline'],
    ['hub_credentials: the hub answered 401', 'server'],
    ['hub_server: no token in the answer', 'server'],
    ['hub register: the app data folder is unknown', 'server'],
    ['something broke', 'server'],
    ['constructor: inherited names are no kind word', 'server'],
    ['', 'server'],
  ])('%j is %s and keeps the whole text', (text, kind) => {
    const error = toSyncError(new CommandError('hub_request', text))
    expect(error).toBeInstanceOf(SyncError)
    expect(error.kind).toBe(kind)
    expect(error.message).toBe(text)
  })

  it('takes a thrown text as well and leaves a SyncError as it is', () => {
    expect(toSyncError('timeout: slow').kind).toBe('offline')
    const made = new SyncError('version', 'hub answered 422')
    expect(toSyncError(made)).toBe(made)
  })
})
