// Each file under keyCounts/ holds the namespaces of one part of the interface
// with the number of texts each holds in every language. The catalogue check
// holds the namespaces to these numbers, so a key dropped or added in all three
// languages at once does not slip through.
export const keyCountTables = import.meta.glob<Readonly<Record<string, number>>>('./keyCounts/*.ts', {
  eager: true,
  import: 'default',
})

/** Every namespace's count, from all the tables. */
export const allKeyCounts: Readonly<Record<string, number>> = Object.assign({}, ...Object.values(keyCountTables))
