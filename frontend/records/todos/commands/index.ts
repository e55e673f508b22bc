export { addTodo, type AddTodoArgs } from './addTodo'
export { removeTodo } from './removeTodo'
export { toggleTodo } from './toggleTodo'
