import { describe, expect, it } from 'vitest'
import { searchIndexUpdateStatements } from './searchIndexStatements'

// Each refreshed unit starts with the delete of its old entries; the deletes name the units.
function refreshedUnits(rows: Parameters<typeof searchIndexUpdateStatements>[0]) {
  return searchIndexUpdateStatements(rows)
    .filter((statement) => statement.sql.startsWith('DELETE'))
    .map((statement) => {
      const by = /WHERE (\w+) = \?\)/.exec(statement.sql)?.[1]
      return by ? `facts with ${by} ${statement.params}` : (statement.params ?? []).join(' ')
    })
}

describe('the incremental refresh of the search index', () => {
  it('refreshes own entries at once, then persons, facts, facts at places and of institutions, each once', () => {
    expect(
      refreshedUnits([
        { table: 'names', row: { id: 'n1', person_id: 'p1' } },
        { table: 'fact_participants', row: { id: 'fp1', fact_id: 'f1' } },
        { table: 'places', row: { id: 'pl1' } },
        { table: 'persons', row: { id: 'p1' } },
        { table: 'facts', row: { id: 'f1' } },
        { table: 'institutions', row: { id: 'i1' } },
        { table: 'notes', row: { id: 'no1' } },
        { table: 'places', row: { id: 'pl1' } },
      ]),
    ).toEqual(['place pl1', 'note no1', 'p1', 'fact f1', 'facts with place_id pl1', 'facts with institution_id i1'])
  })

  it.each(['citations', 'relationships', 'parent_child', 'media_links', 'group_members', 'settings', 'meta'])(
    'makes no statement for a row of %s',
    (table) => {
      expect(searchIndexUpdateStatements([{ table, row: { id: 'x', key: 'x' } }])).toEqual([])
    },
  )

  it('binds ids as parameters only', () => {
    const id = "x'); DROP TABLE persons; --"
    for (const statement of searchIndexUpdateStatements([{ table: 'sources', row: { id } }, { table: 'names', row: { person_id: id } }])) {
      expect(statement.sql).not.toContain(id)
    }
  })
})
