import { describe, expect, it } from 'vitest'
import { buildReport, getReport, listReports, registerReport } from '../index'
import { defaultReportSettings } from '../settings/reportSettings'

const noDb = { query: () => Promise.reject(new Error('no reads expected')) }

describe('the report catalogue', () => {
  it('lists the fourteen reports, the sixteen overviews and the life story last', () => {
    const ids = listReports().map((definition) => definition.id)
    expect(ids).toHaveLength(31)
    expect(ids.slice(0, 14)).toEqual(['personSheet', 'familySheet', 'ahnentafel', 'decorativeTree', 'pedigreeLine', 'matrilineal', 'descendants', 'genealogy', 'femaleLine', 'descentLine', 'surnameGenealogy', 'surnameLine', 'everyone', 'index'])
    expect(ids.slice(14, 30).every((id) => id.startsWith('ov'))).toBe(true)
    expect(ids.at(-1)).toBe('lifeStory')
    expect(listReports().filter((definition) => definition.id.startsWith('ov')).every((definition) => !definition.needsPerson && definition.params.length === 0)).toBe(true)
  })

  it('replaces a definition in its place', () => {
    const before = listReports().map((definition) => definition.id)
    const old = getReport('ovAges')!
    registerReport({ ...old, label: 'Leeftijden (nieuw)' })
    expect(listReports().map((definition) => definition.id)).toEqual(before)
    expect(getReport('ovAges')!.label).toBe('Leeftijden (nieuw)')
    registerReport(old)
  })

  it('fails on an unknown id before reading anything, and on a missing subject', async () => {
    await expect(buildReport(noDb, 'nope')).rejects.toThrow('unknown report: nope')
    await expect(buildReport(noDb, 'ahnentafel', { settings: defaultReportSettings })).rejects.toThrow('this report needs a person')
  })

  it('builds the decorative tree as a stand-in document without a person', async () => {
    const document = await buildReport(noDb, 'decorativeTree', { settings: { ...defaultReportSettings, locale: 'en' } })
    expect(document).toMatchObject({ id: 'decorativeTree', title: 'Decorative tree', subtitle: '', footnotes: [], index: [], warnings: [] })
  })
})
