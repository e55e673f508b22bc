// Renaming the open tree is an ordinary command, so the log shows it and undo restores the old name.
import type { Command } from '@/versions/command'

export interface RenameTreeArgs {
  name: string
  previous: string
}

export const renameTree: Command<RenameTreeArgs, void> = {
  type: 'tree.rename',
  label: ({ name, previous }) => `Stamboom hernoemd: ${previous} → ${name.trim()}`,
  async run({ name }, tx) {
    const trimmed = name.trim()
    if (trimmed === '') throw new Error('tree name must not be empty')
    await tx.update('meta', 'tree_name', { value: trimmed })
  },
}
