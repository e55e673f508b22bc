// The short form of a person that every panel showing other persons uses.
import { displayName } from '@/records/names'
import { genDateFromColumns, type GenDate } from '@/records/dates'
import { queryByIds } from '@/tree/idChunks'
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { listNameJoin } from './personListSource'

export interface PersonSummary {
  id: string
  displayName: string
  sex: string
  birth: GenDate
  death: GenDate
  /** Present, and true, only for a placeholder a hub withholds from a viewer. */
  shielded?: true
}

const text = (value: unknown) => (typeof value === 'string' ? value : null)

const firstFact = (alias: string, type: string) =>
  `LEFT JOIN facts ${alias} ON ${alias}.id = (SELECT f.id FROM facts f WHERE f.owner_type = 'person' AND f.owner_id = p.id AND +f.type = '${type}' ` +
  'ORDER BY f.sort_order, f.created_at LIMIT 1)'

const summaryColumns =
  'p.id, p.sex, p.privacy, n.given, n.prefix, n.surname, n.suffix, ' +
  'fb.date_kind AS b_kind, fb.date1 AS b_date1, fb.date2 AS b_date2, fb.date_text AS b_text, ' +
  'fd.date_kind AS d_kind, fd.date1 AS d_date1, fd.date2 AS d_date2, fd.date_text AS d_text'

const dateOf = (row: Row, prefix: string) =>
  genDateFromColumns({ date_kind: text(row[`${prefix}_kind`]), date1: text(row[`${prefix}_date1`]), date2: text(row[`${prefix}_date2`]), date_text: text(row[`${prefix}_text`]) })

function summaryOf(row: Row): PersonSummary {
  const summary: PersonSummary = {
    id: String(row.id),
    displayName: displayName({ given: text(row.given), prefix: text(row.prefix), surname: text(row.surname), suffix: text(row.suffix) }),
    sex: String(row.sex),
    birth: dateOf(row, 'b'),
    death: dateOf(row, 'd'),
  }
  if (row.privacy === 'shielded') summary.shielded = true
  return summary
}

/**
 * The summaries of the persons, by id; unknown ids and nulls (a hit on no person) are absent.
 * The name is the list name; birth and death are the first BIRT and DEAT facts.
 */
export async function personSummaries(db: Pick<TreeDb, 'query'>, ids: readonly (string | null)[]): Promise<Map<string, PersonSummary>> {
  const wanted = [...new Set(ids.filter((id): id is string => id !== null))]
  if (wanted.length === 0) return new Map()
  const rows = await queryByIds(
    db,
    wanted,
    (list) => `SELECT ${summaryColumns} FROM persons p ${listNameJoin} ${firstFact('fb', 'BIRT')} ${firstFact('fd', 'DEAT')} WHERE p.id IN (${list})`,
  )
  return new Map(rows.map((row) => [String(row.id), summaryOf(row)]))
}

/** The display names of the persons, by id; ids of no person are absent. */
export async function personDisplayNames(db: Pick<TreeDb, 'query'>, ids: readonly string[]): Promise<Map<string, string>> {
  const found = await personSummaries(db, ids)
  return new Map([...found].map(([id, summary]) => [id, summary.displayName]))
}

/** One summary per id that names a person, in the order given; an id given twice comes twice. */
export async function getPersonSummaries(db: Pick<TreeDb, 'query'>, ids: readonly string[]): Promise<PersonSummary[]> {
  const found = await personSummaries(db, ids)
  return ids.flatMap((id) => {
    const summary = found.get(id)
    return summary ? [summary] : []
  })
}
