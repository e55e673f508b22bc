// Creating a tree the way a person does: from the start screen, through the new-tree dialog.
import type { Page } from 'playwright-core'
import type { RunningBackend } from '../../support/backend'
import { queueDialogAnswers } from './page'

/** Creates the tree in `folder` and waits until the frame shows it. */
export async function createTreeFromStart(page: Page, backend: RunningBackend, folder: string, name: string): Promise<void> {
  await page.getByRole('button', { name: 'Nieuwe stamboom' }).click()
  const dialog = page.getByRole('dialog', { name: 'Nieuwe stamboom' })
  await dialog.getByLabel('Naam').fill(name)
  await queueDialogAnswers(backend, [folder])
  await dialog.getByRole('button', { name: 'Kies map…' }).click()
  await dialog.getByText(folder).waitFor()
  await dialog.getByRole('button', { name: 'Aanmaken' }).click()
  await page.waitForURL(/#\/tree$/)
  // While the dialog fades out, the frame behind it is still hidden from assistive
  // technology, so roles there cannot be found yet.
  await dialog.waitFor({ state: 'detached' })
}
