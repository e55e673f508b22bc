import type { Command } from '@/versions/command'
import { displayNameOf, missingName, nameColumns, type NameInput } from './nameInput'

export interface UpdateNameArgs {
  id: string
  patch: NameInput
}

export interface NameChange {
  from: string
  to: string
}

export const updateName: Command<UpdateNameArgs, NameChange> = {
  type: 'name.update',
  label: (_args, _context, { from, to }) => (from === to ? 'Naam gewijzigd' : `Naam gewijzigd: ${from} → ${to}`),
  async run({ id, patch }, tx) {
    const before = await tx.get('names', id)
    if (!before) throw missingName(id)
    await tx.update('names', id, nameColumns(patch))
    const after = (await tx.get('names', id))!
    return { from: displayNameOf(before), to: displayNameOf(after) }
  },
}
