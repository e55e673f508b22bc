import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { oneOfEach } from '@/records/testing/oneOfEach'
import { createTreeEvents } from '@/tree/events/treeEvents'
import { CommandBus } from '@/versions/CommandBus'
import { changeRows, treeState, useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { addTodo, removeTodo, toggleTodo } from './commands'
import { openTodos } from './queries/openTodos'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

let bus: CommandBus
let clock = 0
beforeEach(async () => {
  clock = 0
  // Each command a minute later, so that "oldest first" does not hang on the machine's speed.
  bus = new CommandBus(tree.db, createTreeEvents(), { now: () => new Date(Date.UTC(2026, 0, 1, 12, clock++)).toISOString() })
  await oneOfEach(tree.db)
})

const labels = async () => (await changeRows(tree.db)).map((row) => row.command_label)

describe('todos', () => {
  it('lists open tasks by priority, then oldest first, and leaves ticked ones out', async () => {
    const { result: older } = await bus.execute(addTodo, { personId: 'p1', text: '  Doopakte zoeken ' })
    const { result: newer } = await bus.execute(addTodo, { personId: 'p2', text: 'Huwelijk nagaan' })
    const { result: urgent } = await bus.execute(addTodo, { text: 'Bron controleren', priority: 5 })
    const { result: done } = await bus.execute(addTodo, { personId: 'p1', text: 'Af' })
    await bus.execute(toggleTodo, { id: done })
    expect(await openTodos(tree.db)).toEqual([
      { id: urgent, personId: null, text: 'Bron controleren', priority: 5, createdAt: '2026-01-01T12:02:00.000Z' },
      { id: older, personId: 'p1', text: 'Doopakte zoeken', priority: 0, createdAt: '2026-01-01T12:00:00.000Z' },
      { id: newer, personId: 'p2', text: 'Huwelijk nagaan', priority: 0, createdAt: '2026-01-01T12:01:00.000Z' },
    ])
    expect(await labels()).toEqual([
      'Uitzoeken toegevoegd:   Doopakte zoeken ',
      'Uitzoeken toegevoegd: Huwelijk nagaan',
      'Uitzoeken toegevoegd: Bron controleren',
      'Uitzoeken toegevoegd: Af',
      'Uitzoeken afgevinkt',
    ])
  })

  it('ticked twice is open again without a done time, in two logged steps that undo exactly', async () => {
    const { result: id } = await bus.execute(addTodo, { personId: 'p1', text: 'Doopakte zoeken' })
    const start = await treeState(tree.db)
    expect((await bus.execute(toggleTodo, { id })).result).toBe(true)
    expect(await tree.db.query('SELECT done, done_at FROM todos')).toEqual([{ done: 1, done_at: '2026-01-01T12:01:00.000Z' }])
    expect((await bus.execute(toggleTodo, { id })).result).toBe(false)
    expect(await tree.db.query('SELECT done, done_at FROM todos')).toEqual([{ done: 0, done_at: null }])
    expect((await labels()).slice(1)).toEqual(['Uitzoeken afgevinkt', 'Uitzoeken heropend'])
    await bus.undo()
    await bus.undo()
    expect(await treeState(tree.db)).toEqual(start)
  })

  it('removes a task in one undoable step', async () => {
    const { result: id } = await bus.execute(addTodo, { personId: 'p1', text: 'Doopakte zoeken' })
    const before = await treeState(tree.db)
    await bus.execute(removeTodo, { id })
    expect(await openTodos(tree.db)).toEqual([])
    expect((await labels()).at(-1)).toBe('Uitzoeken verwijderd')
    await bus.undo()
    expect(await treeState(tree.db)).toEqual(before)
  })

  it.each([
    ['ticking an unknown task', () => bus.execute(toggleTodo, { id: 'gone' }), 'todo gone does not exist'],
    ['removing an unknown task', () => bus.execute(removeTodo, { id: 'gone' }), 'delete: todos gone does not exist'],
    ['a task for an unknown person', () => bus.execute(addTodo, { personId: 'gone', text: 'x' }), 'person gone does not exist'],
  ])('refuses %s and writes nothing', async (_case, run, message) => {
    const before = await treeState(tree.db)
    await expect(run()).rejects.toThrow(message)
    expect(await treeState(tree.db)).toEqual(before)
  })

  it("go with their person when the person's row is deleted", async () => {
    await bus.execute(addTodo, { personId: 'p2', text: 'Huwelijk nagaan' })
    await tree.db.executeBatch([{ sql: "DELETE FROM persons WHERE id = 'p2'" }])
    expect(await openTodos(tree.db)).toEqual([])
  })
})
