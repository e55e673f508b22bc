export * from './importModel'
export * from './mapGedcomToRows'
export * from './packedRows'
