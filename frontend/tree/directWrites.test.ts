import { describe, expect, it } from 'vitest'
import { checkDirectWrite, DirectWriteRefused, openDirectWriteStream, writeDirectly, type DirectWriteName } from './directWrites'
import type { Statement } from './sql'
import type { WriteStream } from './TreeDb'

describe('a direct write', () => {
  it.each<[DirectWriteName, string]>([
    ['settings', "INSERT INTO settings (key, value) VALUES (?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value"],
    ['deviceId', 'INSERT OR IGNORE INTO meta (key, value) VALUES (?, ?)'],
    ['settings', 'insert or replace into meta (key, value) values (?, ?)'],
    ['settings', 'REPLACE INTO meta (key, value) VALUES (?, ?)'],
    ['ai', 'UPDATE ai_runs SET status = ? WHERE id = ?'],
    ['sync', "UPDATE OR IGNORE changes SET sync_state = 'obsolete' WHERE branch_id = ?"],
    ['sync', '  DELETE FROM changes WHERE seq IN (?)'],
    ['ai', '\nINSERT INTO ai_proposals (id) VALUES (?)'],
    ['schema', 'CREATE TABLE persons (id TEXT PRIMARY KEY)'],
    ['schema', 'ALTER TABLE changes ADD COLUMN hub_seq INTEGER'],
    ['schema', 'DROP INDEX idx_names_person'],
    ['schema', 'CREATE UNIQUE INDEX idx_branches_hub ON branches(hub_branch_id)'],
    ['hubChanges', 'DROP TABLE search_index'],
    ['hubChanges', 'CREATE VIRTUAL TABLE search_index USING fts5(kind)'],
    ['hubChanges', 'CREATE INDEX idx_search_index_entity ON search_index_content(c0, c1)'],
    ['hubChanges', 'PRAGMA defer_foreign_keys = ON'],
    ['view', 'DELETE FROM person_list_keys WHERE person_id = ?'],
    ['import', 'INSERT INTO persons (id, sex) VALUES (?, ?)'],
  ])('for %s passes: %s', (purpose, sql) => {
    expect(() => checkDirectWrite(purpose, [{ sql }])).not.toThrow()
  })

  it.each<[DirectWriteName, string]>([
    ['settings', 'INSERT INTO persons (id) VALUES (?)'],
    ['deviceId', 'INSERT OR IGNORE INTO settings (key, value) VALUES (?, ?)'],
    ['settings', 'REPLACE INTO names (id) VALUES (?)'],
    ['ai', 'UPDATE facts SET note = ? WHERE id = ?'],
    ['sync', 'UPDATE OR IGNORE persons SET sex = ? WHERE id = ?'],
    ['sync', 'DELETE FROM snapshots WHERE id = ?'],
    ['import', 'INSERT INTO changes (seq) VALUES (?)'],
    ['import', 'INSERT INTO meta (key, value) VALUES (?, ?)'],
    ['view', 'UPDATE changes SET undone = 1'],
    // A schema change belongs to the schema alone, or to the table a purpose remakes.
    ['settings', 'CREATE TABLE settings (key TEXT)'],
    ['import', 'DROP INDEX idx_names_person'],
    ['sync', 'ALTER TABLE changes ADD COLUMN x'],
    ['hubChanges', 'DROP TABLE persons'],
    ['hubChanges', 'CREATE INDEX idx_x ON persons(id)'],
    ['schema', 'PRAGMA defer_foreign_keys = ON'],
    ['hubChanges', 'PRAGMA foreign_keys = OFF'],
    // Forms no direct write uses are refused rather than guessed at.
    ['settings', 'WITH x AS (SELECT 1) INSERT INTO settings SELECT * FROM x'],
    ['settings', 'SELECT 1'],
    ['schema', 'VACUUM'],
    ['settings', 'INSERT INTO main.settings (key, value) VALUES (?, ?)'],
  ])('for %s refuses: %s', (purpose, sql) => {
    expect(() => checkDirectWrite(purpose, [{ sql }])).toThrow(DirectWriteRefused)
  })

  function recordingDb() {
    const sent: (readonly Statement[])[] = []
    return { sent, executeBatch: async (statements: readonly Statement[]) => (sent.push(statements), []) }
  }

  it('sends the statements as given, in one batch', async () => {
    const db = recordingDb()
    const statements = [{ sql: 'INSERT INTO ai_runs (id) VALUES (?)', params: ['r'] }, { sql: 'UPDATE ai_runs SET status = ? WHERE id = ?', params: ['done', 'r'] }]
    await writeDirectly(db, 'ai', statements)
    expect(db.sent).toEqual([statements])
    expect(db.sent[0]).toBe(statements)
  })

  it('sends nothing of a batch that holds one refused statement, and names the purpose and the statement', async () => {
    const db = recordingDb()
    const statements = [{ sql: 'INSERT INTO ai_runs (id) VALUES (?)', params: ['r'] }, { sql: 'DELETE FROM persons WHERE id = ?', params: ['p'] }]
    await expect(writeDirectly(db, 'ai', statements)).rejects.toThrow('a direct write for ai may not run: DELETE FROM persons WHERE id = ?')
    expect(db.sent).toEqual([])
  })

  function recordingStreamDb() {
    const sent: (readonly Statement[])[] = []
    const stream = { send: async (statements: readonly Statement[]) => (sent.push(statements), []), close: async () => sent.length }
    return { sent, openWriteStream: async () => stream as unknown as WriteStream }
  }

  it('sends a stream batch of its tables in the order given and refuses one of another table before sending it', async () => {
    const db = recordingStreamDb()
    const stream = await openDirectWriteStream(db, 'import')
    const persons = [{ sql: 'INSERT INTO persons (id) VALUES (?)', rows: [['a'], ['b']] }]
    const names = [{ sql: 'INSERT INTO names (id) VALUES (?)', rows: [['n']] }]
    const first = stream.send(persons)
    const second = stream.send(names)
    await Promise.all([first, second])
    await expect(stream.send([{ sql: "INSERT INTO meta (key, value) VALUES ('x', ?)", rows: [['y']] }])).rejects.toThrow(DirectWriteRefused)
    expect(db.sent).toEqual([persons, names])
    expect(await stream.close()).toBe(2)
  })
})
