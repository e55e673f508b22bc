// Reading and preparing the open tree's data from a test, through the page's own
// database handle; prepared rows bypass the change log, as an imported file's would.
import type { Page } from 'playwright-core'
import { personListKeyRebuildStatements } from '@/records/persons/listKeys'

export type Statement = [sql: string, params?: unknown[]]

/** Rows of a query on the tree the page has open. */
export function queryTree<T = Record<string, unknown>>(page: Page, sql: string, params: unknown[] = []): Promise<T[]> {
  return page.evaluate(
    ([sql, params]) => {
      const app = (document.querySelector('#app') as any).__vue_app__
      return app.config.globalProperties.$pinia._s.get('tree').tree.db.query(sql, params)
    },
    [sql, params] as const,
  )
}

/** Every table of the tree the page shows, but the log, its snapshots and the search index. */
export async function everyTable(page: Page): Promise<Record<string, unknown[]>> {
  const tables = await queryTree<{ name: string }>(
    page,
    "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND name NOT LIKE 'search\\_index%' ESCAPE '\\' AND name NOT IN ('changes', 'snapshots') ORDER BY name",
  )
  const dump: Record<string, unknown[]> = {}
  for (const { name } of tables) dump[name] = await queryTree(page, `SELECT * FROM "${name}" ORDER BY 1`)
  return dump
}

// Rows written past the engine get the person list's keys made anew, as an import's do.
const listKeys: Statement[] = personListKeyRebuildStatements().map(({ sql, params }) => [sql, params ?? []])

/** Writes the rows in one transaction and tells every view to read again. */
export async function seedTree(page: Page, statements: Statement[]): Promise<void> {
  await page.evaluate(async (statements) => {
    const app = (document.querySelector('#app') as any).__vue_app__
    const store = app.config.globalProperties.$pinia._s.get('tree')
    await store.tree.db.executeBatch(statements.map(([sql, params]) => ({ sql, params: params ?? [] })))
    store.events.emit('command.executed', { commandId: '', type: 'test.seed', label: '' })
  }, [...statements, ...listKeys])
}

const stamp = '2026-01-01T00:00:00Z'

export const person = (id: string, given: string, surname: string): Statement[] => [
  ['INSERT INTO persons (id, created_at, updated_at) VALUES (?, ?, ?)', [id, stamp, stamp]],
  ['INSERT INTO names (id, person_id, is_primary, given, surname) VALUES (?, ?, 1, ?, ?)', [`${id}-name`, id, given, surname]],
]

/** A person of the given sex with one name. */
export const sexedPerson = (id: string, given: string, surname: string, sex: string): Statement[] => [...person(id, given, surname), ['UPDATE persons SET sex = ? WHERE id = ?', [sex, id]]]

/** A biological parent link, its id "child<parent". */
export const parentLink = (child: string, parent: string): Statement => ['INSERT INTO parent_child (id, child_id, parent_id) VALUES (?, ?, ?)', [`${child}<${parent}`, child, parent]]

export const fact = (id: string, ownerType: string, ownerId: string, type: string, columns: { placeId?: string; institutionId?: string } = {}): Statement => [
  'INSERT INTO facts (id, owner_type, owner_id, type, place_id, institution_id, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)',
  [id, ownerType, ownerId, type, columns.placeId ?? null, columns.institutionId ?? null, stamp, stamp],
]

export const place = (id: string, name: string, parentId: string | null = null): Statement => [
  'INSERT INTO places (id, name, parent_id) VALUES (?, ?, ?)',
  [id, name, parentId],
]

export const source = (id: string, title: string, more: { author?: string; abbreviation?: string } = {}): Statement => [
  'INSERT INTO sources (id, title, author, abbreviation, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?)',
  [id, title, more.author ?? null, more.abbreviation ?? null, stamp, stamp],
]

export const citation = (id: string, sourceId: string, targetType: string, targetId: string, sortOrder: number, page: string | null = null): Statement => [
  'INSERT INTO citations (id, source_id, target_type, target_id, page, sort_order) VALUES (?, ?, ?, ?, ?, ?)',
  [id, sourceId, targetType, targetId, page, sortOrder],
]
