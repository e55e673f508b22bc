// Queues what the next file, folder and confirmation dialogs of the test back end answer.
import { inject } from 'vitest'

/** To the test run's back end, or to the given one. */
export async function queueDialogAnswers(answers: unknown[], backend: { base: string; token: string } = inject('backend')): Promise<void> {
  const response = await fetch(`${backend.base}/test/dialog-answers`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${backend.token}`, 'Content-Type': 'application/json' },
    body: JSON.stringify(answers),
  })
  if (!response.ok) throw new Error(`dialog answers refused: ${response.status}`)
}
