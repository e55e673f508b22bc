// Screenshots of flows for a person to look at; taken on a developer's machine only.
import { mkdirSync } from 'node:fs'
import { join } from 'node:path'
import type { Page } from 'playwright-core'

const screensFolder = process.env.VERDALIN_SCREENS ?? '/work/wt/screens-l-branches'

export async function screenshot(page: Page, name: string): Promise<void> {
  if (process.env.CI) return
  mkdirSync(screensFolder, { recursive: true })
  await page.screenshot({ path: join(screensFolder, name) })
}
