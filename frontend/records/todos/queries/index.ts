export { openTodos, type TodoView } from './openTodos'
