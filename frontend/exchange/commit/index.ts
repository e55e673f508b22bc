export * from './commitImport'
export * from './importAllowed'
export * from './importRows'
export * from './splitRowsIntoParts'
