import { describe, expect, it } from 'vitest'
import type { PersonSummary } from '@/records/persons/queries'
import type { TodoView } from '@/records/todos/queries'
import { groupTodos } from './todoGroups'

const none = { kind: 'none' } as PersonSummary['birth']
const person = (id: string): PersonSummary => ({ id, displayName: id, sex: 'U', birth: none, death: none })
const persons = new Map(['anna', 'piet', 'klaas'].map((id) => [id, person(id)]))

// Given in the order the tasks are read: priority first, then age.
const todos: TodoView[] = [
  { id: 't1', personId: 'piet', text: 'doop', priority: 2, createdAt: '2026-01-01' },
  { id: 't2', personId: null, text: 'archief', priority: 2, createdAt: '2026-01-02' },
  { id: 't3', personId: 'anna', text: 'huwelijk', priority: 1, createdAt: '2026-01-01' },
  { id: 't4', personId: 'gone', text: 'weg', priority: 1, createdAt: '2026-01-02' },
  { id: 't5', personId: 'piet', text: 'geboorte', priority: 0, createdAt: '2026-01-01' },
]

const shape = (groups: ReturnType<typeof groupTodos>) => groups.map((group) => [group.person.id, group.todos.map((todo) => todo.id)])

describe('grouping the open tasks by person', () => {
  it('puts a person with tasks of priorities 2 and 0 before one whose highest is 1, leaving out tasks without an existing person', () => {
    expect(shape(groupTodos(todos, persons))).toEqual([
      ['piet', ['t1', 't5']],
      ['anna', ['t3']],
    ])
  })

  it.each([
    ['the current person', 'anna', [['anna', ['t3']]]],
    ['a person without tasks', 'klaas', []],
    ['nobody', null, []],
  ])('with only the current person shown, keeps only the tasks of %s', (_, current, expected) => {
    expect(shape(groupTodos(todos, persons, current))).toEqual(expected)
  })
})
