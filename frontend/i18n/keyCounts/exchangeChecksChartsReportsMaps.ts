// The namespaces of exchange, checks, charts, reports and maps, with the number
// of texts each holds in every language (855 in all).
export default {
  gedcom: 116,
  validation: 105,
  duplicates: 59,
  search: 78,
  groups: 17,
  thesaurus: 13,
  maintenance: 32,
  tree: 149,
  decorativeTree: 11,
  timeline: 27,
  calendar: 14,
  kinship: 13,
  statistics: 17,
  reports: 46,
  publish: 16,
  map: 87,
  mapFiles: 29,
  export: 26,
}
