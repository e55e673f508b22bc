export * from './importModel'
export * from './mapGedcomToRows'
