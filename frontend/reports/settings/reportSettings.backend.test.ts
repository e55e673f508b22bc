import { describe, expect, it } from 'vitest'
import { useSceneTree } from '../testing/backendScene'
import { defaultReportSettings, loadReportSettings, saveReportSettings } from './reportSettings'

const tree = useSceneTree()

describe('the report settings', () => {
  it('are the defaults in a tree without them, and after an unreadable value', async () => {
    expect(await loadReportSettings(tree.db())).toEqual(defaultReportSettings)
    await tree.db().executeBatch([{ sql: "INSERT INTO settings (key, value) VALUES ('reports', '{no json')", params: [] }])
    expect(await loadReportSettings(tree.db())).toEqual(defaultReportSettings)
  })

  it('merge a partial stored object over the defaults, privacy key by key, and save the whole object', async () => {
    await tree.db().executeBatch([{ sql: "INSERT OR REPLACE INTO settings (key, value) VALUES ('reports', ?)", params: ['{"locale":"en","privacy":{"display":"omit"},"extra":1}'] }])
    const loaded = await loadReportSettings(tree.db())
    expect(loaded).toEqual({ ...defaultReportSettings, locale: 'en', extra: 1, privacy: { enabled: true, livingWithinYears: 110, deceasedWithinYears: 0, display: 'omit' } })
    await saveReportSettings(tree.db(), { ...loaded, fontSize: 14 })
    const [row] = await tree.db().query("SELECT value FROM settings WHERE key = 'reports'")
    expect(JSON.parse(String(row.value))).toEqual({ ...loaded, fontSize: 14 })
  })
})
