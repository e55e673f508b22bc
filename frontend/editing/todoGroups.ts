// The open research tasks gathered per person, persons with the most urgent task first.
import type { PersonSummary } from '@/records/persons/queries'
import type { TodoView } from '@/records/todos/queries'

export interface TodoGroup {
  person: PersonSummary
  todos: TodoView[]
}

/**
 * Groups tasks given most urgent first; a person's group stands where its first task
 * stands. Tasks without an existing person are left out, and with `onlyPersonId` given
 * (null for nobody) every task of another person.
 */
export function groupTodos(todos: readonly TodoView[], persons: ReadonlyMap<string, PersonSummary>, onlyPersonId?: string | null): TodoGroup[] {
  const groups = new Map<string, TodoGroup>()
  for (const todo of todos) {
    if (todo.personId === null) continue
    if (onlyPersonId !== undefined && todo.personId !== onlyPersonId) continue
    const person = persons.get(todo.personId)
    if (!person) continue
    const group = groups.get(person.id)
    if (group) group.todos.push(todo)
    else groups.set(person.id, { person, todos: [todo] })
  }
  return [...groups.values()]
}
