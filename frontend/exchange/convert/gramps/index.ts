export * from './grampsToGedcomTree'
export { ENTITIES_REFUSED, grampsTextFromBytes } from './grampsXml'
