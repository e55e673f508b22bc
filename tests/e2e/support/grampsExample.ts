// The example family tree that comes with Gramps, imported through the wizard as a person
// would: the real tree of another program for the flows that check against one.
import { copyFileSync } from 'node:fs'
import { join } from 'node:path'
import { openMainPage, queueDialogAnswers } from './page'
import type { Session } from './session'

export const grampsExample = '/usr/share/doc/gramps/example/gramps/example.gramps'

/** A new page with the example imported into a new tree in Documents and that tree open. */
export async function importGrampsExample(session: Session) {
  const documents = join(session.backend.home, 'Documents')
  const file = join(documents, 'example.gramps')
  copyFileSync(grampsExample, file)
  const opened = await openMainPage(session.browser, session.backend)
  const { page } = opened
  await page.getByTestId('start-import').click()
  const wizard = page.getByTestId('import-wizard')
  await queueDialogAnswers(session.backend, [file])
  await wizard.getByTestId('import-choose').click()
  await wizard.getByTestId('import-step-preview').waitFor({ timeout: 60_000 })
  await wizard.getByTestId('import-next').click()
  await queueDialogAnswers(session.backend, [documents])
  await wizard.getByTestId('import-choose-location').click()
  await wizard.getByTestId('import-run').click()
  await wizard.getByTestId('import-step-done').waitFor({ timeout: 120_000 })
  await wizard.getByTestId('import-keep').click()
  await wizard.waitFor({ state: 'detached' })
  return opened
}
