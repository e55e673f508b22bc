import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { decodeGedcomBytes, parseGedcomLines } from '../gedcom'
import { IMPORT_TABLES, mapGedcomToRows } from '../import'
import { corpusFile, CORPORA } from '../testing/corpora'
import type { TreeDb } from '@/tree/TreeDb'
import { insertStatement } from '@/tree/statements'
import { personRow } from '@/tree/testing/backendTrees'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { encodeGedcomText, exportGedcom } from './exportGedcom'
import { resolvePersonScope } from './personScope'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)
const NOW = new Date('2026-03-04T05:06:07Z')

/** Writes an imported file's rows straight into the tree. */
async function importRows(db: TreeDb, name: string) {
  const model = mapGedcomToRows(parseGedcomLines(decodeGedcomBytes(corpusFile(name)).text), { now: '2024-01-01T00:00:00.000Z' })
  const statements = IMPORT_TABLES.flatMap((table) => model.rows[table].map((row) => insertStatement(table, row)))
  for (let at = 0; at < statements.length; at += 2000) await db.executeBatch(statements.slice(at, at + 2000))
  return model
}

/** The tree handle, counting the queries sent through it. */
function counting(db: TreeDb) {
  const counted = {
    queries: 0,
    query: ((...args) => {
      counted.queries++
      return db.query(...args)
    }) as TreeDb['query'],
    queryRows: ((...args) => {
      counted.queries++
      return db.queryRows(...args)
    }) as TreeDb['queryRows'],
  }
  return counted
}

describe.skipIf(CORPORA === '')('exporting a tree from the database', { timeout: 60_000 }, () => {
  it('reads the tree with a fixed number of queries, whatever its size, and gives the same bytes twice', async () => {
    const model = await importRows(tree.db, 'gedcom55/willis.ged')
    const db = counting(tree.db)
    const first = await exportGedcom(db, { version: '5.5.1', now: NOW })
    const queries = db.queries
    const second = await exportGedcom(db, { version: '5.5.1', now: NOW })
    expect(encodeGedcomText(second.text, '5.5.1')).toEqual(encodeGedcomText(first.text, '5.5.1'))
    // The reference person, then one query per table.
    expect(queries).toBe(17)
    expect([first.persons, first.families]).toEqual([model.stats.persons, model.stats.families])
    const again = mapGedcomToRows(parseGedcomLines(first.text))
    expect([again.stats.persons, again.stats.families, again.stats.facts]).toEqual([model.stats.persons, model.stats.families, model.stats.facts])
  })

  it('writes the lines kept on a media link under its OBJE', async () => {
    await importRows(tree.db, 'gedcom7/gedcom70/obje-1.ged')
    const { text } = await exportGedcom(tree.db, { version: '7.0', now: NOW })
    expect(text).toContain('\r\n1 OBJE @M2@\r\n2 TITL fifth birthday party\r\n')
  })
})

describe('rows read by key', () => {
  /** The lines of the record whose first line is given, up to the next record. */
  function record(text: string, head: string): string[] {
    const all = text.split('\r\n')
    const start = all.indexOf(head)
    const end = all.findIndex((line, i) => i > start && line.startsWith('0 '))
    return all.slice(start, end)
  }

  // Rows are read with keys in place of ids; a reference to a row that is not there,
  // even one whose id reads like another row's key, must still find nothing.
  it('find the rows they name and nothing for a missing one, whatever its id looks like', async () => {
    const stamp = { created_at: '2024-01-01', updated_at: '2024-01-01' }
    await tree.db.executeBatch([
      insertStatement('places', { id: 'pl', name: 'Dokkum' }),
      insertStatement('religions', { id: 'rel', name: 'Doopsgezind' }),
      insertStatement('persons', { ...personRow('a'), gedcom_xref: 'A' }),
      insertStatement('persons', { ...personRow('b'), gedcom_xref: 'B' }),
      insertStatement('facts', { id: 'f1', owner_type: 'person', owner_id: 'a', type: 'BIRT', date_kind: 'none', place_id: 'pl', ...stamp }),
      insertStatement('relationships', { id: 'r', person1_id: 'a', person2_id: 'b', gedcom_xref: 'F', ...stamp }),
      insertStatement('person_religions', { id: 'pr1', person_id: 'a', religion_id: 'rel' }),
      insertStatement('notes', { id: 'n1', target_type: 'person', target_id: 'b', text: 'Van b', ...stamp }),
      { sql: "INSERT OR REPLACE INTO meta (key, value) VALUES ('reference_person_id', 'b')" },
    ])
    const [keys] = await tree.db.query<{ a: string; b: string; rel: string }>(
      "SELECT (SELECT '#' || rowid FROM persons WHERE id = 'a') AS a, (SELECT '#' || rowid FROM persons WHERE id = 'b') AS b, (SELECT '#' || rowid FROM religions WHERE id = 'rel') AS rel",
    )
    // Rows naming what is not there by the keys of rows that are.
    await tree.db.executeBatch([
      insertStatement('facts', { id: 'f2', owner_type: 'person', owner_id: keys.a, type: 'DEAT', date_kind: 'none', ...stamp }),
      insertStatement('person_religions', { id: 'pr2', person_id: 'b', religion_id: keys.rel }),
      insertStatement('notes', { id: 'n2', target_type: 'person', target_id: keys.b, text: 'Van niemand', ...stamp }),
    ])
    const { text } = await exportGedcom(tree.db, { version: '5.5.1', now: NOW })
    const a = record(text, '0 @A@ INDI')
    expect(a.filter((line) => /BIRT|DEAT|PLAC|RELI|FAM/.test(line))).toEqual(['1 BIRT', '2 PLAC Dokkum', '1 RELI Doopsgezind', '1 FAMS @F@'])
    const b = record(text, '0 @B@ INDI')
    expect(b.filter((line) => /NOTE|RELI|FAM|_REFERENCE/.test(line))).toEqual(['1 RELI', '1 NOTE Van b', '1 FAMS @F@', '1 _REFERENCE'])
    expect(text).not.toContain('Van niemand')
    expect(record(text, '0 @F@ FAM').filter((line) => /HUSB|WIFE/.test(line))).toEqual(['1 HUSB @A@', '1 WIFE @B@'])

    const scoped = await exportGedcom(tree.db, { version: '5.5.1', now: NOW, personIds: ['b'] })
    expect(scoped.text.match(/^0 @\w+@ INDI$/gm)).toEqual(['0 @B@ INDI'])
  })
})

describe('person scopes', () => {
  // Grandparents g1 + g2, their child p with partner q, p's child c with partner d, c's child e.
  async function family(db: TreeDb) {
    const ids = ['g1', 'g2', 'p', 'q', 'c', 'd', 'e', 'x']
    const stamp = { created_at: '2024-01-01', updated_at: '2024-01-01' }
    const relationship = (id: string, one: string, two: string) => insertStatement('relationships', { id, person1_id: one, person2_id: two, ...stamp })
    const link = (child: string, parent: string) => insertStatement('parent_child', { id: `${child}-${parent}`, child_id: child, parent_id: parent })
    await db.executeBatch([
      ...ids.map((id) => insertStatement('persons', personRow(id))),
      relationship('r1', 'g1', 'g2'),
      relationship('r2', 'p', 'q'),
      relationship('r3', 'c', 'd'),
      link('p', 'g1'),
      link('p', 'g2'),
      link('c', 'p'),
      link('c', 'q'),
      link('e', 'c'),
      insertStatement('groups', { id: 'gr', name: 'Groep', kind: 'manual', created_at: '2024-01-01' }),
      insertStatement('group_members', { group_id: 'gr', person_id: 'x' }),
      insertStatement('group_members', { group_id: 'gr', person_id: 'g1' }),
    ])
  }

  it.each([
    [{ kind: 'all' } as const, null],
    [{ kind: 'ancestors', personId: 'c', generations: 0 } as const, ['c', 'p', 'q', 'g1', 'g2']],
    [{ kind: 'ancestors', personId: 'c', generations: 1 } as const, ['c', 'p', 'q']],
    [{ kind: 'descendants', personId: 'p', generations: 1 } as const, ['p', 'c', 'q', 'd']],
    [{ kind: 'descendants', personId: 'p', generations: 0 } as const, ['p', 'c', 'e', 'q', 'd']],
    [{ kind: 'group', groupId: 'gr' } as const, ['g1', 'x']],
  ])('%o gives its persons', async (scope, expected) => {
    await family(tree.db)
    const ids = await resolvePersonScope(tree.db, scope)
    if (expected === null) expect(ids).toBeNull()
    else {
      expect(ids?.[0]).toBe(scope.kind === 'group' ? ids?.[0] : expected[0])
      expect([...(ids ?? [])].sort()).toEqual([...expected].sort())
    }
  })
})
