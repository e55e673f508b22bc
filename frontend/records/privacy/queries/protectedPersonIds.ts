import { placeholderList } from '@/tree/idChunks'
import { queryPacked } from '@/tree/packedRows'
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { birthTypeTags, deathTypeTags, type PrivacyRules } from '../livingRule'
import { datePartHasYearSql, datePartYearSql } from './datePartYearSql'
import { privacyRules } from './privacyRules'

export interface ProtectedPersonsOptions {
  now?: Date
  rules?: PrivacyRules
}

const deathTags = [...deathTypeTags]
const birthTags = [...birthTypeTags]

// Moving every vital fact of a large tree across the channel costs far more than
// judging it, so the database applies the living test and answers only the ids.
// The test walks the persons once and looks up a person's facts only where the verdict
// still depends on them, each lookup a seek on the facts of that owner: ranking every
// vital fact of the tree first cost more than a second at 100,000 persons.

const factsOfKind = (tags: readonly string[]) =>
  `FROM facts f WHERE f.owner_type = 'person' AND f.owner_id = p.id AND f.type IN (${placeholderList(tags.length)})`

/** The year of the person's first fact of the kind in fact order that has one. */
const firstYear = (tags: readonly string[]) =>
  `(SELECT ${datePartYearSql('f.date1')} ${factsOfKind(tags)} AND ${datePartHasYearSql('f.date1')} ORDER BY f.sort_order, f.created_at, f.id LIMIT 1)`

// SQLite works out a scalar subquery even behind a false constant, so the death year
// is only in the statement when the rules can protect the dead at all.
const protectedPersons = (deadCanBeProtected: boolean) => `
  FROM persons p
  WHERE p.privacy = 'private' OR (p.privacy IS NOT 'public' AND (p.living = 1 OR CASE
    WHEN p.living = 0 OR EXISTS (SELECT 1 ${factsOfKind(deathTags)})
      THEN ${deadCanBeProtected ? `? - ${firstYear(deathTags)} < ?` : '0'}
    ELSE COALESCE(? - ${firstYear(birthTags)} < ?, 1)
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
  const deadCanBeProtected = deceasedWithinYears > 0
  const params: SqlValue[] = [
    ...deathTags,
    ...(deadCanBeProtected ? [thisYear, ...deathTags, deceasedWithinYears] : []),
    thisYear,
    ...birthTags,
    livingWithinYears,
  ]
  const rows = await queryPacked<[id: string]>(db, 'p.id', protectedPersons(deadCanBeProtected), params)
  return new Set(rows.map(([id]) => id))
}
