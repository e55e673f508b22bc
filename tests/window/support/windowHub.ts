// The stand-in hub a window test file signs in to, and the sync status the page shows.
import type { Page } from 'playwright-core'
import { afterAll, beforeAll } from 'vitest'
import { hubSchemaVersion } from '@/hub/transport/protocol'
import { startStandInHub, type StandInHub } from '../../support/standInHub'

/** Starts a stand-in hub before the file's tests and closes it after; call the result inside them. */
export function useStandInHub(): () => StandInHub {
  let hub: StandInHub | undefined
  beforeAll(async () => {
    hub = await startStandInHub({ schemaVersion: hubSchemaVersion })
  })
  afterAll(async () => {
    await hub?.close()
  })
  return () => {
    if (!hub) throw new Error('the stand-in hub is not running yet')
    return hub
  }
}

export const syncStatus = (page: Page, phase: string) => page.locator(`[data-status=sync][data-phase=${phase}]`)
