// A person query as one SQL condition on the person row `p`. Every value the user or a
// stored query gives is a bound parameter; the SQL text comes only from this file, so an
// unknown field or comparison gives no SQL at all.
import { containsPattern, prefixPattern } from '@/tree/likePattern'
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import type { PersonQuery, PersonQueryCondition } from './personQuery'
import { maxGenerations, type QueryField } from './queryFields'
import { InvalidQueryError, queryProblems, readStoredQuery, shapeProblem } from './validateQuery'

export interface SqlCondition {
  sql: string
  params: SqlValue[]
}

/** Query groups naming query groups are followed this deep; there a group counts by its member rows. */
const maxGroupDepth = 3

/** The column or expression compared with the value as text; "is not" is the names' own. */
function textComparison(column: string, op: string, value: unknown): SqlCondition {
  const text = String(value)
  switch (op) {
    case 'eq':
      return { sql: `${column} = ? COLLATE NOCASE`, params: [text] }
    case 'startsWith':
      return { sql: `${column} LIKE ? ESCAPE '\\'`, params: [prefixPattern(text)] }
    default:
      return { sql: `${column} LIKE ? ESCAPE '\\'`, params: [containsPattern(text)] }
  }
}

function numberComparison(expression: string, op: string, value: unknown): SqlCondition {
  if (op === 'between') {
    const [from, to] = Array.isArray(value) ? value : [0, 0]
    return { sql: `${expression} BETWEEN ? AND ?`, params: [Number(from), Number(to)] }
  }
  const operator = op === 'lt' ? '<' : op === 'gt' ? '>' : '='
  return { sql: `${expression} ${operator} ?`, params: [Number(value)] }
}

const yearOf = (alias: string) => `CAST(substr(${alias}.date1, 1, 4) AS INTEGER)`

/** The person is (or with `negated`, is not) among the ids the subquery gives; it must give no NULL. */
const personIn = (subquery: string, negated = false) => `p.id ${negated ? 'NOT ' : ''}IN (${subquery})`

// Names, facts and links are read through one subquery each rather than one look-up per
// person: the planner would otherwise walk the surname index once for every person.
function nameCondition(column: 'surname' | 'given', op: string, value: unknown): SqlCondition {
  const names = 'SELECT n.person_id FROM names n WHERE'
  if (op === 'ne') {
    const same = textComparison(`n.${column}`, 'eq', value)
    return { sql: personIn(`${names} ${same.sql}`, true), params: same.params }
  }
  const own = textComparison(`n.${column}`, op, value)
  if (column === 'given') return { sql: personIn(`${names} ${own.sql}`), params: own.params }
  const prefixed = textComparison("(coalesce(n.prefix || ' ', '') || n.surname)", op, value)
  return { sql: personIn(`${names} ${own.sql} OR ${prefixed.sql}`), params: [...own.params, ...prefixed.params] }
}

/** Persons with a fact of their own (`f`) for which the condition holds. */
function personFactCondition(where: SqlCondition): SqlCondition {
  return { sql: personIn(`SELECT f.owner_id FROM facts f WHERE f.owner_type = 'person' AND ${where.sql}`), params: where.params }
}

const andThen = (sql: string, comparison: SqlCondition): SqlCondition => ({ sql: `${sql} AND ${comparison.sql}`, params: comparison.params })

const vitalYearCondition = (type: 'BIRT' | 'DEAT', op: string, value: unknown) =>
  personFactCondition(andThen(`f.type = '${type}' AND f.date1 IS NOT NULL`, numberComparison(yearOf('f'), op, value)))

// UNION rather than UNION ALL: a place hierarchy that loops back on itself ends.
function placeCondition(op: string, value: unknown): SqlCondition {
  const name = textComparison('pl.name', op, value)
  return personFactCondition({
    sql:
      'f.place_id IN (' +
      `WITH RECURSIVE sub(id) AS (SELECT pl.id FROM places pl WHERE ${name.sql} UNION SELECT c.id FROM places c JOIN sub ON c.parent_id = sub.id) ` +
      'SELECT id FROM sub)',
    params: name.params,
  })
}

function ageAtMarriageCondition(op: string, value: unknown): SqlCondition {
  const age = numberComparison(`(${yearOf('m')} - ${yearOf('b')})`, op, value)
  const partners = (column: string) =>
    `SELECT b.owner_id FROM relationships r ` +
    "JOIN facts m ON m.owner_type = 'relationship' AND m.owner_id = r.id AND m.type = 'MARR' AND m.date1 IS NOT NULL " +
    `JOIN facts b ON b.owner_type = 'person' AND b.owner_id = r.${column} AND b.type = 'BIRT' AND b.date1 IS NOT NULL ` +
    `WHERE ${age.sql}`
  return { sql: personIn(`${partners('person1_id')} UNION ${partners('person2_id')}`), params: [...age.params, ...age.params] }
}

/** Generations asked for, held between 1 and the most there may be; all of them when none are given. */
function generationsOf(generations: unknown): number {
  const asked = Math.trunc(Number(generations ?? maxGenerations))
  return Number.isFinite(asked) ? Math.min(maxGenerations, Math.max(1, asked)) : maxGenerations
}

function lineCondition(direction: 'descendants' | 'ancestors', personId: unknown, generations: unknown): SqlCondition {
  const [from, to] = direction === 'descendants' ? ['parent_id', 'child_id'] : ['child_id', 'parent_id']
  const partners =
    direction === 'descendants'
      ? ' UNION SELECT r.person2_id FROM relationships r WHERE r.person1_id IN (SELECT id FROM line) AND r.person2_id IS NOT NULL' +
        ' UNION SELECT r.person1_id FROM relationships r WHERE r.person2_id IN (SELECT id FROM line) AND r.person1_id IS NOT NULL'
      : ''
  return {
    sql:
      'p.id IN (WITH RECURSIVE line(id, depth) AS (SELECT ?, 0 ' +
      `UNION SELECT l.${to}, line.depth + 1 FROM parent_child l JOIN line ON l.${from} = line.id WHERE line.depth < ?) ` +
      `SELECT id FROM line${partners})`,
    params: [String(personId), generationsOf(generations)],
  }
}

async function groupCondition(db: Pick<TreeDb, 'query'>, groupId: unknown, depth: number): Promise<SqlCondition> {
  const id = String(groupId)
  const [group] = await db.query<{ name: string; kind: string; query_json: string | null }>('SELECT name, kind, query_json FROM groups WHERE id = ?', [id])
  if (group?.kind === 'query' && group.query_json !== null && depth < maxGroupDepth) {
    const stored = readStoredQuery(group.query_json)
    if (!stored.ok) throw new InvalidQueryError(stored.problems.map((problem) => `group "${group.name}": ${problem}`))
    const inner = await querySql(db, stored.ast, depth + 1)
    return { sql: `p.id IN (SELECT p.id FROM persons p WHERE ${inner.sql})`, params: inner.params }
  }
  return { sql: 'p.id IN (SELECT person_id FROM group_members WHERE group_id = ?)', params: [id] }
}

/** The persons each yes/no field asks about. */
const linkedPersons = {
  hasPartner:
    'SELECT r.person1_id FROM relationships r WHERE r.person1_id IS NOT NULL UNION SELECT r.person2_id FROM relationships r WHERE r.person2_id IS NOT NULL',
  hasParents: 'SELECT l.child_id FROM parent_child l',
  hasChildren: 'SELECT l.parent_id FROM parent_child l',
  hasSource:
    "SELECT ci.target_id FROM citations ci WHERE ci.target_type = 'person' " +
    "UNION SELECT f.owner_id FROM citations ci JOIN facts f ON f.id = ci.target_id WHERE ci.target_type = 'fact' AND f.owner_type = 'person'",
}

/** The SQL of one condition; `depth` counts the query groups it is nested in. */
export async function conditionSql(db: Pick<TreeDb, 'query'>, condition: PersonQueryCondition, depth = 0): Promise<SqlCondition> {
  const problem = shapeProblem(condition)
  if (problem) throw new InvalidQueryError([problem])
  const { op, value } = condition
  const field = condition.field as QueryField
  switch (field) {
    case 'surname':
    case 'given':
      return nameCondition(field, op, value)
    case 'sex':
      return { sql: op === 'ne' ? 'p.sex <> ?' : 'p.sex = ?', params: [String(value)] }
    case 'birthYear':
      return vitalYearCondition('BIRT', op, value)
    case 'deathYear':
      return vitalYearCondition('DEAT', op, value)
    case 'place':
      return placeCondition(op, value)
    case 'occupation':
      return personFactCondition(andThen("f.type = 'OCCU'", textComparison('f.description', op, value)))
    case 'religion': {
      const name = textComparison('r.name', op, value)
      return { sql: personIn(`SELECT pr.person_id FROM person_religions pr JOIN religions r ON r.id = pr.religion_id WHERE ${name.sql}`), params: name.params }
    }
    case 'hasPartner':
    case 'hasParents':
    case 'hasChildren':
    case 'hasSource':
      return { sql: personIn(linkedPersons[field], value === false), params: [] }
    case 'living':
      return { sql: value === false ? 'p.living = 0' : 'p.living = 1', params: [] }
    case 'inGroup':
      return groupCondition(db, value, depth)
    case 'ageAtMarriage':
      return ageAtMarriageCondition(op, value)
    case 'descendantOf':
      return lineCondition('descendants', value, condition.generations)
    case 'ancestorOf':
      return lineCondition('ancestors', value, condition.generations)
  }
}

/**
 * The condition of the whole query: every condition (match "all") or any of them. A query
 * of unknown shape gives no SQL; its values are not judged, so a blank text from the
 * builder matches what it matches.
 */
export async function querySql(db: Pick<TreeDb, 'query'>, query: PersonQuery, depth = 0): Promise<SqlCondition> {
  const problems = queryProblems(query, false)
  if (problems.length > 0) throw new InvalidQueryError(problems)
  if (query.conditions.length === 0) return { sql: '1 = 1', params: [] }
  const parts: SqlCondition[] = []
  for (const condition of query.conditions) parts.push(await conditionSql(db, condition, depth))
  return {
    sql: parts.map(({ sql }) => `(${sql})`).join(query.match === 'any' ? ' OR ' : ' AND '),
    params: parts.flatMap(({ params }) => params),
  }
}
