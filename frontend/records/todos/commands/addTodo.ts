import type { Command } from '@/versions/command'

export interface AddTodoArgs {
  personId?: string | null
  text: string
  priority?: number
}

export const addTodo: Command<AddTodoArgs, string> = {
  type: 'todo.add',
  label: ({ text }) => `Uitzoeken toegevoegd: ${text}`,
  async run({ personId, text, priority }, tx) {
    if (personId != null && !(await tx.get('persons', personId))) throw new Error(`person ${personId} does not exist`)
    const id = tx.newId()
    tx.insert('todos', { id, person_id: personId ?? null, text: text.trim(), priority: priority ?? 0 })
    return id
  },
}
