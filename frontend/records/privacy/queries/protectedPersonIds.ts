import { placeholderList } from '@/tree/idChunks'
import { queryPacked } from '@/tree/packedRows'
import type { TreeDb } from '@/tree/TreeDb'
import { birthTypeTags, deathTypeTags, type PrivacyRules } from '../livingRule'
import { datePartYearSql } from './datePartYearSql'
import { privacyRules } from './privacyRules'

export interface ProtectedPersonsOptions {
  now?: Date
  rules?: PrivacyRules
}

const deathTags = [...deathTypeTags]
const vitalTags = [...birthTypeTags, ...deathTags]

// Moving every vital fact of a large tree across the channel costs far more than
// judging it, so the database applies the living test and answers only the ids. Each
// person's vital facts come down to whether one is a death and, per kind, the year of
// the first fact of that kind in fact order that has one.
const year = datePartYearSql('date1')

const protectedPersons = `
  FROM persons p
  LEFT JOIN (
    SELECT owner_id, MAX(death) AS deceased,
      MAX(CASE WHEN death = 1 AND rank = 1 THEN year END) AS death_year,
      MAX(CASE WHEN death = 0 AND rank = 1 THEN year END) AS birth_year
    FROM (
      SELECT owner_id, death, year,
        row_number() OVER (PARTITION BY owner_id, death ORDER BY year IS NULL, sort_order, created_at, id) AS rank
      FROM (
        SELECT owner_id, type IN (${placeholderList(deathTags.length)}) AS death, ${year} AS year, sort_order, created_at, id
        FROM facts
        WHERE type IN (${placeholderList(vitalTags.length)}) AND owner_type = 'person'
      )
    )
    GROUP BY owner_id
  ) v ON v.owner_id = p.id
  WHERE p.privacy = 'private' OR (p.privacy IS NOT 'public' AND (p.living = 1 OR CASE
    WHEN p.living = 0 OR v.deceased = 1 THEN ? > 0 AND v.death_year IS NOT NULL AND ? - v.death_year < ?
    ELSE v.birth_year IS NULL OR ? - v.birth_year < ?
  END))`

/**
 * Every protected person of the tree, computed afresh in one read. Gives what
 * `isProtected` gives on each person with its own vital facts in fact order (position,
 * then creation, then id).
 */
export async function protectedPersonIds(db: Pick<TreeDb, 'query'>, options: ProtectedPersonsOptions = {}): Promise<Set<string>> {
  const rules = await privacyRules(db, options)
  const thisYear = (options.now ?? new Date()).getUTCFullYear()
  const { deceasedWithinYears, livingWithinYears } = rules
  const rows = await queryPacked<[id: string]>(db, 'p.id', protectedPersons, [
    ...deathTags,
    ...vitalTags,
    deceasedWithinYears,
    thisYear,
    deceasedWithinYears,
    thisYear,
    livingWithinYears,
  ])
  return new Set(rows.map(([id]) => id))
}
