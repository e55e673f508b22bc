// Screenshots of flows for a person to look at: taken only when VERDALIN_SCREENS names
// the folder to keep them in.
import { mkdirSync } from 'node:fs'
import { join } from 'node:path'
import type { Page } from 'playwright-core'

const screensFolder = process.env.VERDALIN_SCREENS

export async function screenshot(page: Page, name: string): Promise<void> {
  if (!screensFolder) return
  mkdirSync(screensFolder, { recursive: true })
  await page.screenshot({ path: join(screensFolder, name) })
}
