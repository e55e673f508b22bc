export * from './exportGedcom'
export * from './exportTables'
export { GedcomWriter } from './GedcomWriter'
