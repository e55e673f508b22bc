import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows, loggedLabels } from '@/records/testing/recordRows'
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { searchIndexRebuildStatements } from '../searchIndexStatements'
import { fullDump } from '../testing/fullDump'
import { mergePersons } from './commands/mergePersons'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const stamp = '2026-01-01T00:00:00.000Z'

const rows = (db: TreeDb, sql: string, params: string[] = []) => db.query(sql, params)

/**
 * K (kept) and D (merged away) are one man entered twice. D has a name equal to one of
 * K's and one of his own, an equal birth and a death K lacks, everything that can hang
 * on a person, a father P both share and a mother Q only D has, a child C1 they share
 * and a child C2 only D has, a marriage with each other, both a marriage with X (D's
 * the newer) and D one with Y. O's baptism has both as witnesses.
 */
async function twiceEntered(db: TreeDb) {
  const person = (id: string, more: Row = {}) => ({ id, created_at: stamp, ...more })
  await insertRows(db, [
    ['persons', [person('k', { sex: 'U' }), person('d', { sex: 'M', gedcom_xref: '@I9@', created_at: '2025-01-01T00:00:00.000Z' }), ...['p', 'q', 'c1', 'c2', 'x', 'y', 'o'].map((id) => person(id))]],
    [
      'names',
      [
        { id: 'nk', person_id: 'k', given: 'Jan', surname: 'Visser', is_primary: 1 },
        { id: 'nd1', person_id: 'd', given: 'Johannes', surname: 'Visser', is_primary: 1, type: 'birth' },
        { id: 'nd2', person_id: 'd', given: 'JAN', surname: 'visser', is_primary: 0, sort_order: 1 },
      ],
    ],
    ['sources', [{ id: 'src', title: 'Doopboek' }]],
    ['media', [{ id: 'm1', file_name: 'a.jpg' }, { id: 'm2', file_name: 'b.jpg' }]],
    ['places', [{ id: 'pl', name: 'Sneek' }]],
    ['groups', [{ id: 'g1', name: 'Vissers' }, { id: 'g2', name: 'Sneek' }]],
    ['religions', [{ id: 'rel', name: 'Doopsgezind' }]],
    [
      'relationships',
      [
        { id: 'r-kd', person1_id: 'k', person2_id: 'd', created_at: '2024-01-01T00:00:00.000Z' },
        { id: 'r-kx', person1_id: 'k', person2_id: 'x', created_at: '2024-02-01T00:00:00.000Z' },
        { id: 'r-dx', person1_id: 'x', person2_id: 'd', created_at: '2024-03-01T00:00:00.000Z' },
        { id: 'r-dy', person1_id: 'd', person2_id: 'y', created_at: '2024-04-01T00:00:00.000Z' },
      ],
    ],
    [
      'parent_child',
      [
        { id: 'pc-kp', child_id: 'k', parent_id: 'p' },
        { id: 'pc-dp', child_id: 'd', parent_id: 'p' },
        { id: 'pc-dq', child_id: 'd', parent_id: 'q' },
        { id: 'pc-k-c1', child_id: 'c1', parent_id: 'k', relationship_id: 'r-kd' },
        { id: 'pc-d-c1', child_id: 'c1', parent_id: 'd', relationship_id: 'r-kd' },
        { id: 'pc-d-c2', child_id: 'c2', parent_id: 'd', relationship_id: 'r-dx' },
      ],
    ],
    [
      'facts',
      [
        { id: 'bk', owner_type: 'person', owner_id: 'k', type: 'BIRT', date_kind: 'exact', date1: '1850-03-01', place_id: 'pl', sort_order: 0 },
        { id: 'bd', owner_type: 'person', owner_id: 'd', type: 'BIRT', date_kind: 'exact', date1: '1850-03-01', place_id: 'pl', sort_order: 0 },
        { id: 'dd', owner_type: 'person', owner_id: 'd', type: 'DEAT', date_kind: 'exact', date1: '1920', sort_order: 1 },
        { id: 'bo', owner_type: 'person', owner_id: 'o', type: 'BAPM' },
        { id: 'm-kd', owner_type: 'relationship', owner_id: 'r-kd', type: 'MARR' },
        { id: 'm-kx', owner_type: 'relationship', owner_id: 'r-kx', type: 'MARR', date_kind: 'exact', date1: '1875' },
        { id: 'm-dx', owner_type: 'relationship', owner_id: 'r-dx', type: 'MARR', date_kind: 'exact', date1: '1875' },
        { id: 'e-dx', owner_type: 'relationship', owner_id: 'r-dx', type: 'EVEN', description: 'ondertrouw' },
      ],
    ],
    [
      'fact_participants',
      [
        { id: 'fp-kk', fact_id: 'bk', person_id: 'k', role: 'principal' },
        { id: 'fp-dd', fact_id: 'bd', person_id: 'd', role: 'principal' },
        { id: 'fp-dw', fact_id: 'bd', name_text: 'Hiske', role: 'witness' },
        { id: 'fp-ok', fact_id: 'bo', person_id: 'k', role: 'witness' },
        { id: 'fp-od', fact_id: 'bo', person_id: 'd', role: 'witness' },
        { id: 'fp-mdx', fact_id: 'm-dx', person_id: 'o', role: 'witness' },
      ],
    ],
    [
      'citations',
      [
        { id: 'ci-k', source_id: 'src', target_type: 'person', target_id: 'k', page: '3' },
        { id: 'ci-d-same', source_id: 'src', target_type: 'person', target_id: 'd', page: '3' },
        { id: 'ci-d-other', source_id: 'src', target_type: 'person', target_id: 'd', page: '4' },
        { id: 'ci-nd2', source_id: 'src', target_type: 'name', target_id: 'nd2' },
        { id: 'ci-bd', source_id: 'src', target_type: 'fact', target_id: 'bd' },
        { id: 'ci-pc', source_id: 'src', target_type: 'parent_child', target_id: 'pc-dp' },
        { id: 'ci-kd', source_id: 'src', target_type: 'relationship', target_id: 'r-kd' },
        { id: 'ci-dx', source_id: 'src', target_type: 'relationship', target_id: 'r-dx' },
      ],
    ],
    [
      'notes',
      [
        { id: 'no-d', target_type: 'person', target_id: 'd', text: 'zeeman' },
        { id: 'no-ci', target_type: 'citation', target_id: 'ci-d-same', text: 'blad 3 onderaan' },
        { id: 'no-bd', target_type: 'fact', target_id: 'bd', text: 'thuis' },
        { id: 'no-pc', target_type: 'parent_child', target_id: 'pc-dp', text: 'erkend' },
        { id: 'no-mdx', target_type: 'fact', target_id: 'm-dx', text: 'in Sneek' },
      ],
    ],
    [
      'media_links',
      [
        { id: 'ml-k', media_id: 'm1', target_type: 'person', target_id: 'k', is_primary: 1 },
        { id: 'ml-d1', media_id: 'm1', target_type: 'person', target_id: 'd', is_primary: 1 },
        { id: 'ml-d2', media_id: 'm2', target_type: 'person', target_id: 'd', is_primary: 0 },
        { id: 'ml-nd2', media_id: 'm2', target_type: 'name', target_id: 'nd2' },
      ],
    ],
    [
      'links',
      [
        { id: 'ln-k', target_type: 'person', target_id: 'k', url: 'https://example.org/jan' },
        { id: 'ln-d', target_type: 'person', target_id: 'd', url: 'https://example.org/jan' },
      ],
    ],
    [
      'extensions',
      [
        { id: 'x-d', target_type: 'person', target_id: 'd', tag: '_MILT', raw_lines: '1 _MILT ja' },
        { id: 'x-bd', target_type: 'fact', target_id: 'bd', tag: '_AGE', raw_lines: '2 _AGE 0' },
      ],
    ],
    ['person_religions', [{ id: 'pr-k', person_id: 'k', religion_id: 'rel' }, { id: 'pr-d', person_id: 'd', religion_id: 'rel' }]],
    ['todos', [{ id: 't', person_id: 'd', text: 'Zoek de doop', created_at: stamp }]],
    ['group_members', [{ group_id: 'g1', person_id: 'k' }, { group_id: 'g1', person_id: 'd' }, { group_id: 'g2', person_id: 'd' }]],
    ['not_duplicates', [{ person_a: 'd', person_b: 'k' }, { person_a: 'd', person_b: 'x' }, { person_a: 'o', person_b: 'x' }]],
    [
      'validation_exceptions',
      [
        { id: 've-k', rule_id: 'age', target_type: 'person', target_id: 'k', created_at: stamp },
        { id: 've-d1', rule_id: 'age', target_type: 'person', target_id: 'd', created_at: stamp },
        { id: 've-d2', rule_id: 'source', target_type: 'person', target_id: 'd', created_at: stamp },
        { id: 've-bd', rule_id: 'date', target_type: 'fact', target_id: 'bd', created_at: stamp },
        { id: 've-dx', rule_id: 'marr', target_type: 'relationship', target_id: 'r-dx', created_at: stamp },
      ],
    ],
    [
      'ai_proposals',
      [
        { id: 'ai-d', kind: 'fact', target_type: 'person', target_id: 'd', payload_json: '{}', created_at: stamp },
        { id: 'ai-bd', kind: 'fact', target_type: 'fact', target_id: 'bd', payload_json: '{}', created_at: stamp },
      ],
    ],
    [
      'meta',
      [
        { key: 'reference_person_id', value: 'd' },
        { key: 'favorite_person_ids', value: JSON.stringify(['d', 'x', 'k']) },
      ],
    ],
  ])
  // Seeded rows pass the bus, so the index is built here, as an import would.
  await db.executeBatch(searchIndexRebuildStatements())
}

/** Rows of the tables that hang on records by target, whose target no longer exists. */
async function orphans(db: TreeDb): Promise<Row[]> {
  const found: Row[] = []
  const owners: Record<string, string> = {
    person: 'persons',
    name: 'names',
    fact: 'facts',
    relationship: 'relationships',
    parent_child: 'parent_child',
    citation: 'citations',
  }
  for (const table of ['citations', 'notes', 'media_links', 'links', 'extensions', 'validation_exceptions', 'ai_proposals']) {
    for (const [type, owner] of Object.entries(owners)) {
      found.push(...(await db.query(`SELECT '${table}' AS t, id FROM ${table} WHERE target_type = ? AND target_id NOT IN (SELECT id FROM ${owner})`, [type])))
    }
  }
  found.push(...(await db.query("SELECT 'facts' AS t, id FROM facts WHERE owner_type = 'person' AND owner_id NOT IN (SELECT id FROM persons)")))
  found.push(...(await db.query("SELECT 'facts' AS t, id FROM facts WHERE owner_type = 'relationship' AND owner_id NOT IN (SELECT id FROM relationships)")))
  found.push(...(await db.query("SELECT 'fact_participants' AS t, id FROM fact_participants WHERE fact_id NOT IN (SELECT id FROM facts) OR person_id NOT IN (SELECT id FROM persons)")))
  for (const [table, column] of [
    ['names', 'person_id'],
    ['parent_child', 'child_id'],
    ['parent_child', 'parent_id'],
    ['person_religions', 'person_id'],
    ['todos', 'person_id'],
    ['group_members', 'person_id'],
    ['relationships', 'person1_id'],
    ['relationships', 'person2_id'],
    ['not_duplicates', 'person_a'],
    ['not_duplicates', 'person_b'],
  ]) {
    found.push(...(await db.query(`SELECT '${table}.${column}' AS t FROM ${table} WHERE ${column} NOT IN (SELECT id FROM persons)`)))
  }
  found.push(...(await db.query("SELECT 'parent_child.relationship_id' AS t, id FROM parent_child WHERE relationship_id NOT IN (SELECT id FROM relationships)")))
  return found
}

describe('merging two persons', () => {
  it('moves everything of the merged-away person to the kept one, orphans nothing, and one undo restores every table exactly', async () => {
    await twiceEntered(tree.db)
    const before = await fullDump(tree.db)
    await tree.bus.execute(mergePersons, { keepId: 'k', dropId: 'd', choices: {} })
    expect(await loggedLabels(tree.db)).toEqual(['Personen samengevoegd'])
    expect(await orphans(tree.db)).toEqual([])

    expect(await rows(tree.db, 'SELECT id, sex, gedcom_xref, created_at FROM persons WHERE id IN (?, ?)', ['k', 'd'])).toEqual([
      { id: 'k', sex: 'M', gedcom_xref: '@I9@', created_at: '2025-01-01T00:00:00.000Z' },
    ])
    // D's own name becomes a further name of K; the equal one folds, with what hung on it.
    expect(await rows(tree.db, 'SELECT id, type, is_primary, sort_order FROM names WHERE person_id = ? ORDER BY sort_order', ['k'])).toEqual([
      { id: 'nk', type: 'birth', is_primary: 1, sort_order: 0 },
      { id: 'nd1', type: 'aka', is_primary: 0, sort_order: 1 },
    ])
    expect(await rows(tree.db, "SELECT id, target_id FROM citations WHERE target_type = 'name'")).toEqual([{ id: 'ci-nd2', target_id: 'nk' }])
    expect(await rows(tree.db, "SELECT id, target_id FROM media_links WHERE target_type = 'name'")).toEqual([{ id: 'ml-nd2', target_id: 'nk' }])
    // One birth with the citations, notes, extensions, proposals and findings of both.
    expect(await rows(tree.db, "SELECT id, type, sort_order FROM facts WHERE owner_type = 'person' AND owner_id = ? ORDER BY sort_order", ['k'])).toEqual([
      { id: 'bk', type: 'BIRT', sort_order: 0 },
      { id: 'dd', type: 'DEAT', sort_order: 1 },
    ])
    for (const table of ['citations', 'notes', 'extensions', 'validation_exceptions', 'ai_proposals']) {
      expect(await rows(tree.db, `SELECT target_id FROM ${table} WHERE id IN ('ci-bd', 'no-bd', 'x-bd', 've-bd', 'ai-bd')`), table).toEqual([{ target_id: 'bk' }])
    }
    expect(await rows(tree.db, 'SELECT id, fact_id, person_id, name_text FROM fact_participants ORDER BY id')).toEqual([
      { id: 'fp-dw', fact_id: 'bk', person_id: null, name_text: 'Hiske' },
      { id: 'fp-kk', fact_id: 'bk', person_id: 'k', name_text: null },
      { id: 'fp-mdx', fact_id: 'm-kx', person_id: 'o', name_text: null },
      { id: 'fp-ok', fact_id: 'bo', person_id: 'k', name_text: null },
    ])
    // The person's own attachments: the same citation, file and address once; the citation's note stays with it.
    expect(await rows(tree.db, "SELECT id FROM citations WHERE target_type = 'person' ORDER BY id")).toEqual([{ id: 'ci-d-other' }, { id: 'ci-k' }])
    expect(await rows(tree.db, "SELECT target_type, target_id FROM notes WHERE id = 'no-ci'")).toEqual([{ target_type: 'citation', target_id: 'ci-k' }])
    expect(await rows(tree.db, "SELECT id, is_primary FROM media_links WHERE target_type = 'person' ORDER BY id")).toEqual([
      { id: 'ml-d2', is_primary: 0 },
      { id: 'ml-k', is_primary: 1 },
    ])
    expect(await rows(tree.db, "SELECT id FROM links WHERE target_type = 'person'")).toEqual([{ id: 'ln-k' }])
    expect(await rows(tree.db, "SELECT target_id FROM extensions WHERE id = 'x-d'")).toEqual([{ target_id: 'k' }])
    expect(await rows(tree.db, 'SELECT id FROM person_religions')).toEqual([{ id: 'pr-k' }])
    expect(await rows(tree.db, 'SELECT person_id FROM todos')).toEqual([{ person_id: 'k' }])
    expect(await rows(tree.db, 'SELECT group_id, person_id FROM group_members ORDER BY group_id')).toEqual([
      { group_id: 'g1', person_id: 'k' },
      { group_id: 'g2', person_id: 'k' },
    ])
    expect(await rows(tree.db, 'SELECT * FROM not_duplicates')).toEqual([{ person_a: 'o', person_b: 'x' }])
    expect(await rows(tree.db, "SELECT id, rule_id FROM validation_exceptions WHERE target_type = 'person' ORDER BY id")).toEqual([
      { id: 've-d2', rule_id: 'source' },
      { id: 've-k', rule_id: 'age' },
    ])
    expect(await rows(tree.db, "SELECT target_id FROM ai_proposals WHERE id = 'ai-d'")).toEqual([{ target_id: 'k' }])
    expect(await rows(tree.db, 'SELECT key, value FROM meta WHERE key IN (?, ?) ORDER BY key', ['favorite_person_ids', 'reference_person_id'])).toEqual([
      { key: 'favorite_person_ids', value: '["k","x"]' },
      { key: 'reference_person_id', value: 'k' },
    ])
    // Parents and children once each; what was said of D's link to P stays on K's.
    expect(await rows(tree.db, 'SELECT id, child_id, parent_id, relationship_id FROM parent_child ORDER BY id')).toEqual([
      { id: 'pc-d-c2', child_id: 'c2', parent_id: 'k', relationship_id: 'r-kx' },
      { id: 'pc-dq', child_id: 'k', parent_id: 'q', relationship_id: null },
      { id: 'pc-k-c1', child_id: 'c1', parent_id: 'k', relationship_id: null },
      { id: 'pc-kp', child_id: 'k', parent_id: 'p', relationship_id: null },
    ])
    expect(await rows(tree.db, "SELECT target_id FROM citations WHERE id = 'ci-pc' UNION ALL SELECT target_id FROM notes WHERE id = 'no-pc'")).toEqual([
      { target_id: 'pc-kp' },
      { target_id: 'pc-kp' },
    ])
    // The marriage of the two is gone; the two marriages with X are one, the older surviving.
    expect(await rows(tree.db, 'SELECT id, person1_id, person2_id FROM relationships ORDER BY id')).toEqual([
      { id: 'r-dy', person1_id: 'k', person2_id: 'y' },
      { id: 'r-kx', person1_id: 'k', person2_id: 'x' },
    ])
    expect(await rows(tree.db, "SELECT id, sort_order FROM facts WHERE owner_type = 'relationship' AND owner_id = 'r-kx' ORDER BY sort_order")).toEqual([
      { id: 'm-kx', sort_order: 0 },
      { id: 'e-dx', sort_order: 1 },
    ])
    expect(await rows(tree.db, "SELECT target_id FROM notes WHERE id = 'no-mdx' UNION ALL SELECT target_id FROM citations WHERE id = 'ci-dx' UNION ALL SELECT target_id FROM validation_exceptions WHERE id = 've-dx'")).toEqual([
      { target_id: 'm-kx' },
      { target_id: 'r-kx' },
      { target_id: 'r-kx' },
    ])
    expect(await rows(tree.db, "SELECT id FROM citations WHERE id = 'ci-kd'")).toEqual([])

    await tree.bus.undo()
    expect(await fullDump(tree.db)).toEqual(before)
  })

  it('puts the merged-away side first where the user chose it', async () => {
    await twiceEntered(tree.db)
    await insertRows(tree.db, [['facts', [{ id: 'dk', owner_type: 'person', owner_id: 'k', type: 'DEAT', date_kind: 'exact', date1: '1921', sort_order: 1 }]]])
    await tree.bus.execute(mergePersons, { keepId: 'k', dropId: 'd', choices: { primaryName: 'drop', vitals: { death: 'drop' } } })
    expect(await rows(tree.db, 'SELECT id, type, is_primary, sort_order FROM names WHERE person_id = ? ORDER BY sort_order', ['k'])).toEqual([
      { id: 'nd1', type: 'birth', is_primary: 1, sort_order: -1 },
      { id: 'nk', type: 'birth', is_primary: 0, sort_order: 0 },
    ])
    expect(await rows(tree.db, "SELECT id, sort_order FROM facts WHERE owner_type = 'person' AND owner_id = ? AND type = 'DEAT' ORDER BY sort_order", ['k'])).toEqual([
      { id: 'dd', sort_order: -2 },
      { id: 'dk', sort_order: 1 },
    ])
  })

  it.each([
    [{ keepId: 'k', dropId: 'k' }, 'cannot merge a person into themselves'],
    [{ keepId: 'k', dropId: 'nobody' }, 'unknown person'],
  ])('refuses %o and writes nothing', async (args, message) => {
    await twiceEntered(tree.db)
    const before = await fullDump(tree.db)
    await expect(tree.bus.execute(mergePersons, args)).rejects.toThrow(message)
    expect(await fullDump(tree.db)).toEqual(before)
    expect(await loggedLabels(tree.db)).toEqual([])
  })
})
