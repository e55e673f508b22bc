// A stand-in hub on loopback, registered with the test back end and signed in to as
// its first account, for the tests of one file.
import { afterAll, beforeAll } from 'vitest'
import { queueDialogAnswers } from '../../../tests/support/dialogAnswers'
import { startStandInHub, type StandInHub, type StandInHubOptions } from '../../../tests/support/standInHub'
import { hubAccounts } from '../transport/hubAccounts'
import { hubSchemaVersion } from '../transport/protocol'

export interface SignedInHub {
  hub: StandInHub
  hubId: string
  accountId: string
}

export function useSignedInHub(options: Partial<StandInHubOptions> = {}): SignedInHub {
  const signedIn = {} as SignedInHub
  beforeAll(async () => {
    signedIn.hub = await startStandInHub({ schemaVersion: hubSchemaVersion, ...options })
    await queueDialogAnswers([true])
    signedIn.hubId = (await hubAccounts.register(signedIn.hub.url, 'Stand-in', 'Add this hub?')).hubId
    const user = await hubAccounts.login(signedIn.hubId, 'setup', { username: 'ann', password: 'pw-ann', code: 'setup', deviceName: 'Desk' })
    signedIn.accountId = user.id
  })
  afterAll(async () => {
    await hubAccounts.forget(signedIn.hubId)
    await signedIn.hub.close()
  })
  return signedIn
}
