export * from './fileCommands'
export * from './fileDialogs'
