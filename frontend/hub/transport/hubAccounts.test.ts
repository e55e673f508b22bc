import { describe, expect, it, vi } from 'vitest'
import { CommandError } from '@/shell/platform/channel'
import * as commands from '../backendCommands'
import { SyncError } from '../SyncError'
import { hubAccounts } from './hubAccounts'

vi.mock('../backendCommands', () => {
  const refuse = (name: string) => vi.fn(async () => {
    throw new CommandError(name, 'hub_auth: the hub answered 401')
  })
  return {
    hubRegisterCommand: refuse('hub_register'),
    hubLoginCommand: refuse('hub_login'),
    hubLogoutCommand: refuse('hub_logout'),
    hubForgetCommand: refuse('hub_forget'),
    hubStatusCommand: refuse('hub_status'),
    hubListCommand: refuse('hub_list'),
  }
})

describe('the account calls', () => {
  it.each([
    ['register', () => hubAccounts.register('https://hub.example/', 'Hub', 'Add?')],
    ['login', () => hubAccounts.login('h', 'login', { username: 'a', password: 'b' })],
    ['forget', () => hubAccounts.forget('h')],
  ])('%s fails with a SyncError', async (_name, call) => {
    const failure = await call().catch((error: unknown) => error)
    expect(failure).toBeInstanceOf(SyncError)
    expect(failure).toMatchObject({ kind: 'auth', message: 'hub_auth: the hub answered 401' })
  })

  it.each([
    ['logout', () => hubAccounts.logout('h')],
    ['status', () => hubAccounts.status('h')],
    ['list', () => hubAccounts.list()],
  ])('%s passes the back end text on as it is', async (_name, call) => {
    const failure = await call().catch((error: unknown) => error)
    expect(failure).toBeInstanceOf(CommandError)
    expect(failure).toMatchObject({ message: 'hub_auth: the hub answered 401' })
  })

  it('hands the login its kind and fields', async () => {
    await hubAccounts.login('h', 'redeem', { username: 'a', password: 'b', code: 'c' }).catch(() => undefined)
    expect(commands.hubLoginCommand).toHaveBeenCalledWith('h', 'redeem', { username: 'a', password: 'b', code: 'c' })
  })
})
