// A read that answers late, as on a busy back end: for tests of stores that must not let
// an older answer overwrite a newer one.
import type { TreeDb } from '../TreeDb'

/** The next read on `db` whose first parameter is `key` answers `delayMs` after its answer came; `held()` tells whether it has been held. */
export function holdNextRead(db: TreeDb, key: string, delayMs = 300): { held: () => boolean } {
  const query = db.query.bind(db)
  let held = false
  db.query = (async (sql: string, params?: unknown[]) => {
    const answer = await query(sql, params as never)
    if (!held && params?.[0] === key) {
      held = true
      await new Promise((resolve) => setTimeout(resolve, delayMs))
    }
    return answer
  }) as typeof db.query
  return { held: () => held }
}
