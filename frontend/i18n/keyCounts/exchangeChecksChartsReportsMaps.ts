// The namespaces of exchange, checks, charts, reports and maps, with the number
// of texts each holds in every language.
export default {
  gedcom: 110,
}
