import { describe, expect, it } from 'vitest'
import { settingsWith } from '../testing/reportPersons'
import { personReportView } from './personReportView'

describe('a person view whose read fails', () => {
  it('fails with the database error of that chunk and leaves no read of a later chunk unhandled', async () => {
    let personReads = 0
    const db = {
      query: async (sql: string) => {
        if (sql.includes('FROM persons p') && ++personReads >= 2) throw new Error('database error: disk I/O error')
        return []
      },
    }
    const ids = Array.from({ length: 2000 }, (_, i) => `p${i}`)
    await expect(personReportView(db, ids, settingsWith(), new Date())).rejects.toThrow('database error: disk I/O error')
    // The reads sent ahead still settle; none may end as an unhandled rejection.
    await new Promise((resolve) => setTimeout(resolve, 20))
  })
})
