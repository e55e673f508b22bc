export * from './gedcomx'
export * from './gramps'
