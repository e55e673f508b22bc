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
// judging it, so the database applies the living test and answers only the ids.
// Each person's vital facts come down to one value, the largest of: the year of a
// birth-type fact, `deceased` for a death-type fact, `recentlyDeceased` for one whose
// year still protects. Years have at most four digits, so a death outranks every
// birth, as in the rule, where a deceased person's birth never counts.
const deceased = 20_000
const recentlyDeceased = 30_000
const year = datePartYearSql('date1')

// The index of (owner_type, owner_id, type, date1) covers this read and gives the
// facts in owner order, so the grouping needs no sort.
const protectedPersons = `
  FROM persons p
  LEFT JOIN (
    SELECT owner_id, MAX(CASE
      WHEN type IN (${placeholderList(deathTags.length)})
        THEN CASE WHEN ? > 0 AND ? - (${year}) < ? THEN ${recentlyDeceased} ELSE ${deceased} END
      ELSE ${year}
    END) AS vital
    FROM facts
    WHERE type IN (${placeholderList(vitalTags.length)}) AND owner_type = 'person'
    GROUP BY owner_id
  ) v ON v.owner_id = p.id
  WHERE p.privacy = 'private' OR (p.privacy IS NOT 'public' AND (p.living = 1 OR CASE
    WHEN p.living = 0 OR v.vital >= ${deceased} THEN coalesce(v.vital >= ${recentlyDeceased}, 0)
    ELSE v.vital IS NULL OR ? - v.vital < ?
  END))`

/**
 * Every protected person of the tree, computed afresh in one read. Gives what
 * `isProtected` gives on each person with its own vital facts.
 */
export async function protectedPersonIds(db: Pick<TreeDb, 'query'>, options: ProtectedPersonsOptions = {}): Promise<Set<string>> {
  const rules = await privacyRules(db, options)
  const thisYear = (options.now ?? new Date()).getUTCFullYear()
  const { deceasedWithinYears, livingWithinYears } = rules
  const rows = await queryPacked<[id: string]>(db, 'p.id', protectedPersons, [
    ...deathTags,
    deceasedWithinYears,
    thisYear,
    deceasedWithinYears,
    ...vitalTags,
    thisYear,
    livingWithinYears,
  ])
  return new Set(rows.map(([id]) => id))
}
