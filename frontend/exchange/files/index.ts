export * from './fileCommands'
export * from './fileDialogs'
export * from './pathText'
