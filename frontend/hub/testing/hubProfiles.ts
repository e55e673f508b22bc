// More devices against the one stand-in hub of a test file: each is a program profile
// of its own (a back end with its own home folder), registered with the hub and signed
// in. The page has one channel, so a test works on one device at a time: `use` points
// the channel at it, and every call until the next `use` goes to that device.
import { afterAll, beforeAll, inject } from 'vitest'
import { queueDialogAnswers } from '../../../tests/support/dialogAnswers'
import { loopbackFetch } from '../../../tests/support/loopbackFetch'
import { startBackend, type RunningBackend } from '../../../tests/support/backend'
import { serveTransport, setTransport } from '@/shell/platform/channel'
import { hubAccounts } from '../transport/hubAccounts'
import type { SignedInHub } from './signedInHub'

export interface DeviceAccount {
  username: string
  password: string
  deviceName: string
}

export interface HubProfile {
  home: string
  hubId: string
  accountId: string
  use(): void
}

type Endpoint = { base: string; token: string }

function pointAt(endpoint: Endpoint): void {
  setTransport(serveTransport(endpoint, loopbackFetch as typeof fetch))
}

/** The test run's own back end as the first profile, then one new back end per device account. */
export function useHubProfiles(signedIn: SignedInHub, accounts: readonly DeviceAccount[]): HubProfile[] {
  const main = inject('backend')
  const first: HubProfile = { home: main.home, hubId: '', accountId: '', use: () => pointAt(main) }
  // Filled in before the tests run, so that callers may take them apart at once.
  const others: HubProfile[] = accounts.map(() => ({ home: '', hubId: '', accountId: '', use: () => undefined }))
  const started: RunningBackend[] = []
  beforeAll(async () => {
    first.hubId = signedIn.hubId
    first.accountId = signedIn.accountId
    for (const [index, device] of accounts.entries()) {
      if (![...signedIn.hub.accounts.values()].some((account) => account.username === device.username)) signedIn.hub.addAccount(device.username, device.password)
      const backend = await startBackend()
      started.push(backend)
      pointAt(backend)
      await queueDialogAnswers([true], backend)
      const { hubId } = await hubAccounts.register(signedIn.hub.url, 'Stand-in', 'Add this hub?')
      const user = await hubAccounts.login(hubId, 'login', { username: device.username, password: device.password, deviceName: device.deviceName })
      Object.assign(others[index], { home: backend.home, hubId, accountId: user.id, use: () => pointAt(backend) })
    }
    first.use()
  }, 60_000)
  afterAll(async () => {
    first.use()
    await Promise.all(started.map((backend) => backend.stop()))
  })
  return [first, ...others]
}
