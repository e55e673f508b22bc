import type { Command } from '@/versions/command'

export const removeTodo: Command<{ id: string }, void> = {
  type: 'todo.remove',
  label: () => 'Uitzoeken verwijderd',
  async run({ id }, tx) {
    await tx.delete('todos', id)
  },
}
