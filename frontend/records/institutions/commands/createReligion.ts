import { requiredText } from '@/records/textFields'
import type { Command } from '@/versions/command'

export interface CreateReligionArgs {
  name: string
  parentId?: string | null
}

export const createReligion: Command<CreateReligionArgs, string> = {
  type: 'religion.create',
  label: ({ name }) => `Religie toegevoegd: ${name.trim()}`,
  run({ name, parentId }, tx) {
    const id = tx.newId()
    tx.insert('religions', { id, name: requiredText(name, 'religion name must not be empty'), parent_id: parentId || null, is_builtin: 0 })
    return id
  },
}
