import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { isSyncable } from '@/hub/syncTables'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { addCustomHistoricalEvent, allHistoricalEvents, customHistoricalEvents, saveCustomHistoricalEvents } from './customHistoricalEvents'
import { historicalEvents } from './historicalEvents'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const storedValue = async () => (await tree.db.query<{ value: string }>("SELECT value FROM settings WHERE key = 'historical_custom'"))[0]?.value

describe("the user's own historical events", () => {
  it('are stored without their mark and regions, and read back marked after the built-in ones', async () => {
    await saveCustomHistoricalEvents(tree.db, [
      { id: 'custom-a', title: 'Dorpsbrand', description: '', from: 1890, category: 'local', region: ['Zeeland'] },
    ])
    await addCustomHistoricalEvent(tree.db, { id: 'custom-b', title: 'Kerkbouw', description: '', from: 1900, to: 1902, category: 'religion' })
    expect(JSON.parse((await storedValue()) ?? 'null')).toEqual([
      { id: 'custom-a', title: 'Dorpsbrand', description: '', from: 1890, category: 'local' },
      { id: 'custom-b', title: 'Kerkbouw', description: '', from: 1900, to: 1902, category: 'religion' },
    ])
    const all = await allHistoricalEvents(tree.db)
    expect(all.slice(0, historicalEvents.length)).toEqual(historicalEvents)
    expect(all.slice(historicalEvents.length).map((event) => [event.id, 'custom' in event && event.custom])).toEqual([
      ['custom-a', true],
      ['custom-b', true],
    ])
  })

  it('stay on this device: no change row, and the settings row does not travel to a hub', async () => {
    const before = (await tree.db.query<{ n: number }>('SELECT COUNT(*) AS n FROM changes'))[0].n
    await addCustomHistoricalEvent(tree.db, { id: 'custom-c', title: 'Dorpsbrand', description: '', from: 1890, category: 'local' })
    expect((await tree.db.query<{ n: number }>('SELECT COUNT(*) AS n FROM changes'))[0].n).toBe(before)
    const [row] = await tree.db.query("SELECT * FROM settings WHERE key = 'historical_custom'")
    expect(isSyncable('settings', row)).toBe(false)
  })

  it.each([
    ['missing', null],
    ['not JSON', '[{"id":'],
    ['not a list', '{"id":"custom-a"}'],
  ])('read as none when the stored value is %s', async (_case, value) => {
    if (value !== null) await tree.db.executeBatch([{ sql: "INSERT INTO settings (key, value) VALUES ('historical_custom', ?)", params: [value] }])
    expect(await customHistoricalEvents(tree.db)).toEqual([])
  })

  it('pass over stored entries that are not of the stored form', async () => {
    const stored = [{ id: 'custom-a', title: 'Goed', from: 1890, category: 'war' }, { id: 'custom-b', title: 'Zonder jaar', category: 'war' }, 'los']
    await tree.db.executeBatch([{ sql: "INSERT INTO settings (key, value) VALUES ('historical_custom', ?)", params: [JSON.stringify(stored)] }])
    expect((await customHistoricalEvents(tree.db)).map((event) => event.id)).toEqual(['custom-a'])
  })
})
