// How a line of a difference names its field: the table's label and, for a changed
// column, the name the card gives that field, so nobody reads a column name such as
// "given". A column without a field on the card keeps its stored name.
interface Translator {
  t: (key: string) => string
  te: (key: string) => boolean
}

const columnLabels: Readonly<Record<string, Readonly<Record<string, string>>>> = {
  names: {
    given: 'name.given',
    nickname: 'name.nickname',
    prefix: 'name.prefix',
    surname: 'name.surname',
    suffix: 'name.suffix',
    patronymic: 'name.patronymic',
    title: 'name.title',
    type: 'name.type',
  },
  persons: { sex: 'person.sex', stillborn: 'misc.stillborn' },
  facts: { date1: 'vital.date', place_id: 'vital.place', cause: 'vital.cause', address: 'vital.address' },
}

function tableLabel(table: string, { t, te }: Translator): string {
  const key = `version.tables.${table}`
  return te(key) ? t(key) : table
}

export function fieldLabel(table: string, column: string | null, translator: Translator): string {
  const label = tableLabel(table, translator)
  if (column === null) return label
  const key = Object.hasOwn(columnLabels, table) ? columnLabels[table][column] : undefined
  return `${label} · ${key && translator.te(key) ? translator.t(key) : column}`
}
