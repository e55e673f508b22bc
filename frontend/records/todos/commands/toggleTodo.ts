import type { Command } from '@/versions/command'

/** Ticks an open task off or opens a done one again; gives the new state. */
export const toggleTodo: Command<{ id: string }, boolean> = {
  type: 'todo.toggle',
  label: (_args, _context, done) => (done ? 'Uitzoeken afgevinkt' : 'Uitzoeken heropend'),
  async run({ id }, tx) {
    const todo = await tx.get('todos', id)
    if (!todo) throw new Error(`todo ${id} does not exist`)
    const done = todo.done !== 1
    await tx.update('todos', id, done ? { done: 1, done_at: tx.now } : { done: 0, done_at: null })
    return done
  },
}
