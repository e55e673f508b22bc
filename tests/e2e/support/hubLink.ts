// A tree linked to a stand-in hub, for the flows that show what a linked tree adds:
// the hub registered and signed in to through the back end's channel, a hub tree made
// there, and the open tree given the hub keys that linking leaves behind.
import { createHash, randomUUID } from 'node:crypto'
import type { Page } from 'playwright-core'
import { afterAll, beforeAll } from 'vitest'
import { hubSchemaVersion } from '@/hub/transport/protocol'
import type { RunningBackend } from '../../support/backend'
import { startStandInHub, type StandInHub } from '../../support/standInHub'
import { callBackend, queueDialogAnswers } from './page'
import { gradientPng } from './pngFile'
import type { Session } from './session'
import { seedTree } from './treeData'

export interface HubAccount {
  hub: StandInHub
  hubId: string
  accountId: string
}

export async function signInToStandInHub(backend: RunningBackend, hub: StandInHub): Promise<HubAccount> {
  await queueDialogAnswers(backend, [true])
  const { hubId } = await callBackend<{ hubId: string }>(backend, 'hub_register', { url: hub.url, name: 'Stand-in', confirmText: 'Add this hub?' })
  const fields = { username: 'ann', password: 'pw-ann', code: 'setup', deviceName: 'Desk' }
  const { id } = await callBackend<{ id: string }>(backend, 'hub_login', { hubId, kind: 'setup', fields })
  return { hub, hubId, accountId: id }
}

export async function createHubTree(backend: RunningBackend, account: HubAccount, name: string): Promise<string> {
  const reply = await callBackend<{ status: number; body: string }>(backend, 'hub_request', {
    hubId: account.hubId,
    method: 'POST',
    path: '/v1/trees',
    query: null,
    body: { name },
  })
  return (JSON.parse(reply.body) as { id: string }).id
}

/** Writes the hub keys of a linked tree and opens the tree again, as linking leaves it. */
export async function linkOpenTree(page: Page, account: HubAccount, hubTree: string, mediaDownload: 'auto' | 'request' = 'auto'): Promise<void> {
  const keys = [
    ['hub_id', account.hubId],
    ['hub_url', account.hub.url],
    ['hub_tree_id', hubTree],
    ['hub_account_id', account.accountId],
    ['last_pulled_hub_seq', '0'],
    ['media_download', mediaDownload],
  ]
  await page.evaluate(async (keys) => {
    const store = (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('tree')
    await store.tree.db.executeBatch(keys.map((params: string[]) => ({ sql: 'INSERT INTO meta (key, value) VALUES (?, ?)', params })))
    const path = store.tree.path
    await store.close()
    // As a person would: the workspace of the closed tree is gone before it opens again.
    while (document.querySelector('.dockview-theme-verdalin')) await new Promise((done) => setTimeout(done, 20))
    await store.openPath(path)
  }, keys)
  await page.locator('.dockview-theme-verdalin').waitFor()
}

/** A picture the hub tree holds and this computer not: its record is here, its file on the hub only. */
export async function addPictureOnlyOnHub(page: Page, hub: StandInHub, hubTree: string, mediaId: string): Promise<void> {
  const picture = gradientPng(64, 48, 3)
  const fileName = `${randomUUID()}.png`
  hub.trees.get(hubTree)!.media.set(fileName, { bytes: picture, size: picture.length })
  const hash = createHash('sha256').update(picture).digest('hex')
  await seedTree(page, [
    [
      'INSERT INTO media (id, file_name, original_name, mime, title, hash, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)',
      [mediaId, fileName, 'doop.png', 'image/png', 'Doopakte', hash, '2026-12-17T09:00:00Z'],
    ],
  ])
}

/** A stand-in hub for the file's tests, with the session's back end signed in to it. */
export function useSignedInHub(session: Session): { readonly hub: StandInHub; readonly account: HubAccount } {
  let hub: StandInHub | undefined
  let account: HubAccount | undefined
  beforeAll(async () => {
    hub = await startStandInHub({ schemaVersion: hubSchemaVersion })
    account = await signInToStandInHub(session.backend, hub)
  })
  afterAll(async () => {
    await hub?.close()
  })
  return {
    get hub() {
      if (!hub) throw new Error('the stand-in hub is not running yet')
      return hub
    },
    get account() {
      if (!account) throw new Error('not signed in to the stand-in hub yet')
      return account
    },
  }
}
