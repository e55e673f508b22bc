import type { Command } from '@/versions/command'

/** Deletes the exception, bringing its findings back. */
export const unignoreFinding: Command<{ id: string }, void> = {
  type: 'validation.unignore',
  label: () => 'Controle weer ingeschakeld',
  async run({ id }, tx) {
    await tx.delete('validation_exceptions', id)
  },
}
