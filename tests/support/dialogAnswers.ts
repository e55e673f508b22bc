// Queues what the next file, folder and confirmation dialogs of the test back end answer.
import { inject } from 'vitest'

export async function queueDialogAnswers(answers: unknown[]): Promise<void> {
  const backend = inject('backend')
  const response = await fetch(`${backend.base}/test/dialog-answers`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${backend.token}`, 'Content-Type': 'application/json' },
    body: JSON.stringify(answers),
  })
  if (!response.ok) throw new Error(`dialog answers refused: ${response.status}`)
}
