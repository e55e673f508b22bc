import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { i18n } from '@/i18n'
import { setTransport, type Json } from '@/shell/platform/channel'
import { createTreeEvents } from '@/tree/events/treeEvents'
import type { FeedbackReport } from '../feedbackReport'
import { configKey, defaultFeedbackConfig, queueKey, reportsKey } from '../feedbackStorage'
import { useFeedbackStore } from './feedback'

i18n.global.locale.value = 'en'
const events = createTreeEvents()
vi.mock('@/tree/stores/tree', () => ({ useTreeStore: () => ({ tree: null, isOpen: false, events }) }))
vi.mock('@/shell/stores/prefs', () => ({ usePrefsStore: () => ({ prefs: { preset: null } }) }))
const toasts = vi.hoisted(() => ({ success: [] as string[] }))
vi.mock('vue-sonner', () => ({ toast: { success: (text: string) => toasts.success.push(text), info: () => {}, error: () => {} } }))

class MemoryStorage {
  items = new Map<string, string>()
  full = false
  getItem(key: string) {
    return this.items.get(key) ?? null
  }
  setItem(key: string, value: string) {
    if (this.full && value.length > 200) throw new Error('QuotaExceededError')
    this.items.set(key, value)
  }
  removeItem(key: string) {
    this.items.delete(key)
  }
}

let storage: MemoryStorage
type Call = { command: string; args: Record<string, unknown> }
let calls: Call[]
let answer: (call: Call) => Json

function report(id: string, extra: Partial<FeedbackReport> = {}): FeedbackReport {
  return {
    id,
    createdAt: '2026-01-01T00:00:00.000Z',
    title: `report ${id}`,
    description: 'd',
    category: 'bug',
    severity: 2,
    email: '',
    diagnostics: {},
    screenshot: null,
    attachments: [],
    tree: null,
    ...extra,
  }
}

const posted = () => calls.filter((call) => call.command === 'feedback_post').map((call) => JSON.parse(call.args.body as string).id)
const queued = () => (JSON.parse(storage.getItem(queueKey) ?? '[]') as FeedbackReport[]).map((entry) => entry.id)

beforeEach(() => {
  storage = new MemoryStorage()
  vi.stubGlobal('localStorage', storage)
  calls = []
  toasts.success = []
  answer = () => ''
  setTransport({
    async call(command, args) {
      const call = { command, args }
      calls.push(call)
      const result = answer(call)
      if (result instanceof Error) throw result
      return result
    },
    assetUrl: (path) => path,
  })
  setActivePinia(createPinia())
})

const refusing = (ids: string[]) => (call: Call) =>
  call.command === 'feedback_post' && ids.includes(JSON.parse(call.args.body as string).id) ? (new Error('endpoint answered 500 Internal Server Error') as never) : ''

describe('the feedback store', () => {
  it('keeps the built-in key when only the endpoint is stored', () => {
    storage.setItem(configKey, JSON.stringify({ endpoint: 'https://mine.example/hook' }))
    expect(useFeedbackStore().config).toEqual({ endpoint: 'https://mine.example/hook', apiKey: defaultFeedbackConfig.apiKey })
    expect(defaultFeedbackConfig.apiKey).toMatch(/^[0-9a-f]{48}$/)
  })

  it('sends the waiting reports in their order at the start, keeps a failed one and says how many went', async () => {
    storage.setItem(queueKey, JSON.stringify([report('a'), report('b'), report('c')]))
    answer = refusing(['b'])
    await useFeedbackStore().flushQueue()
    expect(posted()).toEqual(['a', 'b', 'c'])
    expect(queued()).toEqual(['b'])
    expect(toasts.success).toEqual(['2 waiting reports sent'])
  })

  it('sends a new report by itself and queues it when that fails', async () => {
    storage.setItem(queueKey, JSON.stringify([report('old')]))
    const feedback = useFeedbackStore()
    answer = refusing(['new'])
    expect(await feedback.submit(report('new'))).toBe('queued')
    expect(posted()).toEqual(['new'])
    expect(queued()).toEqual(['old', 'new'])
    expect(feedback.reports.map((entry) => [entry.id, entry.status])).toEqual([['new', 'queued']])
    answer = () => ''
    expect(await feedback.submit(report('next'))).toBe('sent')
    expect(JSON.parse(storage.getItem(reportsKey)!).map((entry: { status: string }) => entry.status)).toEqual(['sent', 'queued'])
  })

  it('queues every report without a request while no endpoint is set', async () => {
    const feedback = useFeedbackStore()
    feedback.setConfig({ endpoint: '', apiKey: 'k' })
    expect(await feedback.submit(report('x'))).toBe('queued')
    expect(posted()).toEqual([])
  })

  it('drops screenshots and tree copies from a queue too large for the storage', async () => {
    storage.full = true
    answer = refusing(['big'])
    await useFeedbackStore().submit(report('big', { screenshot: 'data:image/png;base64,' + 'A'.repeat(300), attachments: [] }))
    const [kept] = JSON.parse(storage.getItem(queueKey)!) as FeedbackReport[]
    expect(kept.id).toBe('big')
    expect(kept.screenshot).toBeNull()
  })

  it('joins both crash texts, back end first, and hands them over once', async () => {
    storage.setItem('verdalin.crash.v1', 'page error')
    answer = (call) => (call.command === 'take_crash' ? 'panicked at x' : '')
    const feedback = useFeedbackStore()
    await feedback.onStart()
    expect(feedback.crashOpen).toBe(true)
    expect(feedback.crashText).toBe('panicked at x\npage error')
    expect(storage.getItem('verdalin.crash.v1')).toBeNull()
    feedback.closeCrash(true)
    expect(feedback.pending).toBe(true)
    expect(feedback.prefill).toEqual({ title: 'Something went wrong last time', description: 'panicked at x\npage error' })
    expect(feedback.crashText).toBe('')
  })

  it('takes the states the endpoint reports and ignores an answer that is no object', async () => {
    const feedback = useFeedbackStore()
    await feedback.submit(report('r1'))
    await feedback.submit(report('r2'))
    answer = (call) => (call.command === 'feedback_status' ? JSON.stringify({ r1: 'open', r2: '' }) : '')
    await feedback.refreshStatuses()
    expect(calls.at(-1)?.args.ids).toEqual(['r2', 'r1'])
    expect(feedback.reports.map((entry) => entry.status)).toEqual(['sent', 'open'])
    answer = () => '[1]'
    await feedback.refreshStatuses()
    expect(feedback.reports.map((entry) => entry.status)).toEqual(['sent', 'open'])
  })

  it('keeps the types of the last twenty commands, oldest first', async () => {
    const feedback = useFeedbackStore()
    for (let i = 0; i < 22; i++) events.emit('command.executed', { commandId: `c${i}`, type: `type${i}`, label: '' })
    vi.stubGlobal('navigator', { userAgent: 'Test agent' })
    vi.stubGlobal('screen', { width: 1920, height: 1080 })
    vi.stubGlobal('window', { devicePixelRatio: 1.25 })
    answer = (call) => (call.command === 'recent_log' ? 'one\ntwo' : '')
    const diagnostics = await feedback.collectDiagnostics()
    expect(diagnostics.commands).toHaveLength(20)
    expect(diagnostics.commands[0]).toBe('type2')
    expect(diagnostics.log).toBe('one\ntwo')
    expect(diagnostics.preset).toBe('custom')
    expect(diagnostics.resolution).toBe('1920x1080 @1.25')
    expect(diagnostics.app).toBe('Verdalin 0.19.0')
  })
})
