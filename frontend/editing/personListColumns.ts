// The person list's columns, the per-tree choice of columns, sort and date form, and
// the text each column shows for a row.
import { formatGenDate, type DateLanguage, type DatePart, type GenDate } from '@/records/dates'
import { personSortColumns, type PersonListRow, type PersonSort, type PersonSortColumn } from '@/records/persons/queries'

export const personListColumnIds = ['name', 'birth', 'baptism', 'death', 'burial', 'birthPlace', 'sex', 'children', 'kekule', 'updated'] as const
export type PersonListColumnId = (typeof personListColumnIds)[number]

export interface PersonListColumn {
  id: PersonListColumnId
  /** Message key of the header. */
  label: string
  /** Grid track; a date column widens while full dates are shown. */
  width: string
  align: 'left' | 'right'
  sortable: boolean
}

const dateWidth = '48px'
/** The date columns' width while full dates are shown, unless the language's words need more (fullDateWidth). */
export const standardFullDateWidth = 92

/** Every column, in the order of the columns menu. */
export const personListColumns: readonly PersonListColumn[] = [
  { id: 'name', label: 'persons.col.name', width: 'minmax(80px, 1fr)', align: 'left', sortable: true },
  { id: 'birth', label: 'persons.col.birth', width: dateWidth, align: 'left', sortable: true },
  { id: 'baptism', label: 'persons.col.baptism', width: dateWidth, align: 'left', sortable: true },
  { id: 'death', label: 'persons.col.death', width: dateWidth, align: 'left', sortable: true },
  { id: 'burial', label: 'persons.col.burial', width: dateWidth, align: 'left', sortable: true },
  { id: 'birthPlace', label: 'persons.col.place', width: '110px', align: 'left', sortable: true },
  { id: 'sex', label: 'persons.col.sex', width: '36px', align: 'left', sortable: true },
  { id: 'children', label: 'persons.col.children', width: '48px', align: 'right', sortable: true },
  { id: 'kekule', label: 'persons.col.kekule', width: '34px', align: 'right', sortable: false },
  { id: 'updated', label: 'persons.col.updated', width: '96px', align: 'left', sortable: true },
]

const dateColumns = new Set<PersonListColumnId>(['birth', 'baptism', 'death', 'burial'])

export const isDateColumn = (id: PersonListColumnId) => dateColumns.has(id)

export function columnOf(id: PersonListColumnId): PersonListColumn {
  return personListColumns.find((column) => column.id === id)!
}

export function columnWidth(id: PersonListColumnId, dateFull: boolean, fullDateWidth = standardFullDateWidth): string {
  return dateFull && isDateColumn(id) ? `${fullDateWidth}px` : columnOf(id).width
}

/** The CSS grid columns of the shown columns. */
export function gridTemplate(columns: readonly PersonListColumnId[], dateFull: boolean, fullDateWidth = standardFullDateWidth): string {
  return columns.map((id) => columnWidth(id, dateFull, fullDateWidth)).join(' ')
}

/** The language the list writes dates in: English only in the English interface. */
export const listDateLanguage = (locale: string): DateLanguage => (locale === 'en' ? 'en' : 'nl')

export interface PersonListPrefs {
  /** Shown columns in display order, `name` first. */
  columns: PersonListColumnId[]
  sort: PersonSort
  /** Full dates instead of years. */
  dateFull: boolean
}

export function defaultPersonListPrefs(): PersonListPrefs {
  return { columns: ['name', 'birth', 'death', 'kekule'], sort: { column: 'name', dir: 'asc' }, dateFull: true }
}

const isColumnId = (value: unknown): value is PersonListColumnId => personListColumnIds.includes(value as PersonListColumnId)
const isSortColumn = (value: unknown): value is PersonSortColumn => personSortColumns.includes(value as PersonSortColumn)

/** `name` followed by the given ids without `name`, each once. */
export function columnsWith(ids: readonly PersonListColumnId[]): PersonListColumnId[] {
  return ['name', ...new Set(ids.filter((id) => id !== 'name'))]
}

/**
 * The preferences a stored `ui.personList` gives: ignored unless it holds a non-empty
 * `columns` list; a stored value that is not one of ours falls back to the default, so a
 * setting written by another version (or synced by hand) never reaches the list's SQL.
 */
export function prefsFromSetting(stored: unknown): PersonListPrefs {
  const prefs = defaultPersonListPrefs()
  if (typeof stored !== 'object' || stored === null) return prefs
  const { columns, sort, dateFull } = stored as Record<string, unknown>
  if (!Array.isArray(columns) || columns.length === 0) return prefs
  prefs.columns = columnsWith(columns.filter(isColumnId))
  if (typeof sort === 'object' && sort !== null) {
    const { column, dir } = sort as Record<string, unknown>
    if (isSortColumn(column)) prefs.sort = { column, dir: dir === 'desc' ? 'desc' : 'asc' }
  }
  if (typeof dateFull === 'boolean') prefs.dateFull = dateFull
  return prefs
}

/** The sort after a click on a column's header: the same column turns round, another starts ascending. */
export function toggledSort(sort: PersonSort, column: PersonSortColumn): PersonSort {
  if (sort.column !== column) return { column, dir: 'asc' }
  return { column, dir: sort.dir === 'asc' ? 'desc' : 'asc' }
}

/** The sort column of a header, or null for a column the list cannot sort by. */
export function sortColumnOf(id: PersonListColumnId): PersonSortColumn | null {
  return columnOf(id).sortable && isSortColumn(id) ? id : null
}

/** The columns after dropping `dragged` on `target`: placed just before it; `name` stays first. */
export function droppedColumn(columns: readonly PersonListColumnId[], dragged: PersonListColumnId, target: PersonListColumnId): PersonListColumnId[] {
  if (dragged === 'name' || target === 'name' || dragged === target) return [...columns]
  const rest = columns.filter((id) => id !== dragged)
  const at = rest.indexOf(target)
  if (at < 0 || !columns.includes(dragged)) return [...columns]
  rest.splice(at, 0, dragged)
  return rest
}

const yearOnly = (part: DatePart): DatePart => ({ year: part.year })

/** A date with its years only, keeping its qualifier or range words: ca. 1850, 1850–1860, vanaf 1850. */
export function yearOnlyText(date: GenDate, language: DateLanguage): string {
  switch (date.kind) {
    case 'none':
      return ''
    case 'text':
      return date.text
    case 'between':
      return `${date.from.year}–${date.to.year}`
    case 'period':
      return formatGenDate({ kind: 'period', ...(date.from ? { from: yearOnly(date.from) } : {}), ...(date.to ? { to: yearOnly(date.to) } : {}) }, language)
    default:
      return formatGenDate({ kind: date.kind, date: yearOnly(date.date) }, language)
  }
}

export interface CellContext {
  dateFull: boolean
  /** The interface language; dates are English only in the English interface. */
  locale: string
  t: (key: string) => string
  kekuleOf: (id: string) => string
}

/** The text of one cell. */
export function cellText(row: PersonListRow, column: PersonListColumnId, context: CellContext): string {
  switch (column) {
    case 'name':
      return row.listName || context.t(row.shielded ? 'share.shielded' : 'person.untitled')
    case 'birth':
    case 'baptism':
    case 'death':
    case 'burial': {
      const language = listDateLanguage(context.locale)
      return context.dateFull ? formatGenDate(row[column], language, 'short') : yearOnlyText(row[column], language)
    }
    case 'birthPlace':
      return row.birthPlace ?? ''
    case 'sex':
      return row.sex === 'M' ? context.t('sex.shortM') : row.sex === 'F' ? context.t('sex.shortF') : ''
    case 'children':
      return row.childCount === 0 ? '' : String(row.childCount)
    case 'updated':
      return row.updatedAt.slice(0, 10)
    case 'kekule':
      return context.kekuleOf(row.id)
  }
}
