export * from './gedcomxDate'
export * from './gedcomxToGedcomTree'
