// The reports store's builds against reports whose documents arrive when the test says.
import { flushPromises } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it } from 'vitest'
import type { OpenTree } from '@/tree/manager/TreeManager'
import { useTreeStore } from '@/tree/stores/tree'
import { registerReport } from '../catalogue/reportRegistry'
import type { ReportDocument } from '../document/reportDocument'
import type { ReportContext } from '../settings/reportContext'
import { defaultReportSettings } from '../settings/reportSettings'
import { useReportsStore } from './reports'

const documentOf = (id: string): ReportDocument => ({ id, title: id, subtitle: '', blocks: [], footnotes: [], index: [], warnings: [] })

/** Reports whose builds wait until released, each release ending the oldest waiting build. */
const waiting: { id: string; context: ReportContext; end: (failure?: Error) => void }[] = []
for (const [id, needsPerson] of [['slowA', false], ['slowB', false], ['ofPerson', true]] as const) {
  registerReport({
    id,
    label: id,
    labelEn: id,
    needsPerson,
    params: [],
    build: (context) =>
      new Promise((resolve, reject) => waiting.push({ id, context, end: (failure) => (failure ? reject(failure) : resolve(documentOf(id))) })),
  })
}

const writes: unknown[][] = []
let stored: string | null = null

function openTree(): void {
  const db = {
    query: async () => (stored === null ? [] : [{ value: stored }]),
    executeBatch: async (statements: { params: unknown[] }[]) => {
      writes.push(statements.map((statement) => statement.params))
      return []
    },
  }
  useTreeStore().tree = { name: 'Jansen', path: '/trees/Jansen.verdalin', db } as unknown as OpenTree
}

beforeEach(() => {
  setActivePinia(createPinia())
  waiting.length = 0
  writes.length = 0
  stored = null
})

describe('the reports store', () => {
  it('shows only the latest of two overlapping builds, whichever ends first', async () => {
    openTree()
    const store = useReportsStore()
    store.reportId = 'slowA'
    void store.build()
    store.reportId = 'slowB'
    void store.build()
    expect(store.busy).toBe(true)
    waiting[1].end()
    await flushPromises()
    expect(store.doc?.id).toBe('slowB')
    expect(store.busy).toBe(false)
    waiting[0].end()
    await flushPromises()
    expect(store.doc?.id).toBe('slowB')
  })

  it('shows the failure of the latest build and no document, and ignores an older failure', async () => {
    openTree()
    const store = useReportsStore()
    store.reportId = 'slowA'
    void store.build()
    waiting[0].end()
    await flushPromises()
    void store.build()
    void store.build()
    waiting[1].end(new Error('old failure'))
    await flushPromises()
    expect(store.error).toBe('')
    expect(store.doc?.id).toBe('slowA')
    waiting[2].end(new Error('person not found'))
    await flushPromises()
    expect(store.doc).toBeNull()
    expect(store.error).toBe('person not found')
  })

  it('builds no report that needs a person without one, and is not left busy by a build it overtook', async () => {
    openTree()
    const store = useReportsStore()
    store.reportId = 'ofPerson'
    store.personId = 'p1'
    void store.build()
    store.personId = null
    await store.build()
    expect(waiting).toHaveLength(1)
    expect(store.doc).toBeNull()
    expect(store.busy).toBe(false)
    waiting[0].end()
    await flushPromises()
    expect(store.doc).toBeNull()
  })

  it("hands the build its own settings, parameters and subject", async () => {
    openTree()
    const store = useReportsStore()
    await flushPromises()
    store.open('ofPerson', { personId: 'p7', settingsFirst: true })
    store.params = { generations: 9 }
    void store.build()
    expect(store.showSettings).toBe(true)
    expect(waiting[0].context).toMatchObject({ personId: 'p7', params: { generations: 9 }, settings: store.settings })
    store.open('slowA')
    expect(store.showSettings).toBe(false)
    expect(store.personId).toBeNull()
  })

  it("reads the tree's settings for every tree, and stores a change whole at once", async () => {
    stored = JSON.stringify({ fontSize: 14, privacy: { livingWithinYears: 90 } })
    const store = useReportsStore()
    expect(store.settings).toEqual(defaultReportSettings)
    openTree()
    await flushPromises()
    expect(store.settings.fontSize).toBe(14)
    expect(store.settings.privacy.livingWithinYears).toBe(90)
    const next = { ...store.settings, privacy: { ...store.settings.privacy, display: 'omit' as const } }
    const saving = store.saveSettings(next)
    expect(store.settings).toEqual(next)
    await saving
    expect(writes.at(-1)).toEqual([['reports', JSON.stringify(next)]])
    useTreeStore().tree = null
    await flushPromises()
    expect(store.settings).toEqual(defaultReportSettings)
  })

  it('keeps a change in effect when the tree refuses to store it, and lets the failure through', async () => {
    openTree()
    const store = useReportsStore()
    await flushPromises()
    useTreeStore().tree!.db.executeBatch = async () => {
      throw new Error('database error: disk I/O error')
    }
    const next = { ...store.settings, fontSize: 9 }
    await expect(store.saveSettings(next)).rejects.toThrow('disk I/O error')
    expect(store.settings.fontSize).toBe(9)
  })
})
