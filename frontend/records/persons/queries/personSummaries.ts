// The short form of a person that every panel showing other persons uses.
import { displayName } from '@/records/names'
import { genDateFromColumns, type GenDate } from '@/records/dates'
import { queryByIds } from '@/tree/idChunks'
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'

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

/**
 * The summaries of the persons, by id; unknown ids are absent. The name is the primary
 * one, else the first by position; birth and death are the first BIRT and DEAT facts.
 */
export async function personSummaries(db: Pick<TreeDb, 'query'>, ids: readonly string[]): Promise<Map<string, PersonSummary>> {
  const wanted = [...new Set(ids)]
  const [persons, names, facts] = await Promise.all([
    queryByIds(db, wanted, (list) => `SELECT id, sex, privacy FROM persons WHERE id IN (${list})`),
    queryByIds(
      db,
      wanted,
      (list) => `SELECT person_id, given, prefix, surname, suffix FROM names WHERE person_id IN (${list}) ORDER BY is_primary DESC, sort_order, id`,
    ),
    queryByIds(
      db,
      wanted,
      (list) =>
        'SELECT owner_id, type, date_kind, date1, date2, date_text FROM facts ' +
        `WHERE owner_type = 'person' AND type IN ('BIRT', 'DEAT') AND owner_id IN (${list}) ORDER BY sort_order, created_at`,
    ),
  ])
  const firstBy = (rows: Row[], key: string) => {
    const first = new Map<string, Row>()
    for (const row of rows) if (!first.has(String(row[key]))) first.set(String(row[key]), row)
    return first
  }
  const nameOf = firstBy(names, 'person_id')
  const birthOf = firstBy(
    facts.filter((fact) => fact.type === 'BIRT'),
    'owner_id',
  )
  const deathOf = firstBy(
    facts.filter((fact) => fact.type === 'DEAT'),
    'owner_id',
  )
  const dateOf = (row: Row | undefined) =>
    genDateFromColumns(row ? { date_kind: text(row.date_kind), date1: text(row.date1), date2: text(row.date2), date_text: text(row.date_text) } : {})
  const summaries = new Map<string, PersonSummary>()
  for (const person of persons) {
    const id = String(person.id)
    const name = nameOf.get(id)
    const summary: PersonSummary = {
      id,
      displayName: name ? displayName({ given: text(name.given), prefix: text(name.prefix), surname: text(name.surname), suffix: text(name.suffix) }) : '',
      sex: String(person.sex),
      birth: dateOf(birthOf.get(id)),
      death: dateOf(deathOf.get(id)),
    }
    if (person.privacy === 'shielded') summary.shielded = true
    summaries.set(id, summary)
  }
  return summaries
}
