export * from './grampsToGedcomTree'
export { ENTITIES_REFUSED } from './grampsXml'
