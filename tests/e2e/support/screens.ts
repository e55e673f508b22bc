// Screenshots of flows for a person to look at: taken only when VERDALIN_SCREENS names
// the folder to keep them in.
import { mkdirSync } from 'node:fs'
import { join } from 'node:path'
import type { Locator, Page } from 'playwright-core'

const screensFolder = process.env.VERDALIN_SCREENS

/** Of the whole page, or of one part of it. */
export async function screenshot(shown: Page | Locator, name: string): Promise<void> {
  if (!screensFolder) return
  mkdirSync(screensFolder, { recursive: true })
  await shown.screenshot({ path: join(screensFolder, name) })
}
