// An import writes its rows in many transactions before the one that logs it. While
// it runs, the tree names the safety copy made for it, so that a tree whose import
// was cut off (the program killed, the machine down) is put back when it is opened.
import { readMeta } from './keyValues'
import type { Statement } from './sql'
import type { TreeDb } from './TreeDb'

const importMarkKey = 'import_under_way'

/** Marks an import as under way; the copy is named by its file name in the tree's backups folder, which moves with the tree. */
export function markImportStatement(copyFileName: string): Statement {
  return { sql: 'INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)', params: [importMarkKey, copyFileName] }
}

/** Part of the transaction that completes the import. */
export function clearImportMarkStatement(): Statement {
  return { sql: 'DELETE FROM meta WHERE key = ?', params: [importMarkKey] }
}

/** The file name of the safety copy of an import that did not complete, or null. */
export function readImportMark(db: Pick<TreeDb, 'query'>): Promise<string | null> {
  return readMeta(db, importMarkKey)
}
