// The feedback store: the configuration, the user's reports and the queue of reports that
// could not be sent; it sends them through the back end and opens the dialogs.
import { defineStore } from 'pinia'
import { ref, shallowRef, watch } from 'vue'
import { toast } from 'vue-sonner'
import { i18n } from '@/i18n'
import { appVersion } from '@/shell/appVersion'
import { invoke } from '@/shell/platform/channel'
import { usePrefsStore } from '@/shell/stores/prefs'
import { setReportHandler, type ReportPrefill } from '@/shell/toasts'
import { useTreeStore } from '@/tree/stores/tree'
import type { FeedbackConfig, FeedbackDiagnostics, FeedbackReport, ReportEntry } from '../feedbackReport'
import {
  loadFeedbackConfig,
  loadFeedbackQueue,
  loadReportList,
  saveFeedbackQueue,
  storeFeedbackConfig,
  storeReportList,
} from '../feedbackStorage'
import { postFeedbackReport, queryFeedbackStatuses } from '../feedbackTransport'
import { logError } from '../logBridge'
import { takeStoredCrash } from '../storedCrash'

const keptCommands = 20
const logLines = 200

export type SubmitAnswer = 'sent' | 'queued'

export const useFeedbackStore = defineStore('feedback', () => {
  const open = ref(false)
  const pending = ref(false)
  const prefill = shallowRef<ReportPrefill | null>(null)
  const crashOpen = ref(false)
  const crashText = ref('')
  const config = ref<FeedbackConfig>(loadFeedbackConfig())
  const reports = ref<ReportEntry[]>(loadReportList())
  const commands: string[] = []

  // Types only, never their data.
  const tree = useTreeStore()
  tree.events.on('command.executed', ({ type }) => {
    commands.push(type)
    if (commands.length > keptCommands) commands.shift()
  })

  function show(next: ReportPrefill | null = null): void {
    prefill.value = next
    pending.value = true
  }

  function setConfig(next: FeedbackConfig): void {
    config.value = { ...next }
    storeFeedbackConfig(config.value)
  }

  async function collectDiagnostics(): Promise<Required<FeedbackDiagnostics>> {
    const log = await invoke<string>('recent_log', { lines: logLines }).catch(() => '')
    return {
      app: `Verdalin ${appVersion}`,
      os: navigator.userAgent,
      resolution: `${screen.width}x${screen.height} @${window.devicePixelRatio}`,
      log: typeof log === 'string' ? log : '',
      commands: [...commands],
      preset: usePrefsStore().prefs.preset ?? 'custom',
      plugins: [],
    }
  }

  function setStatus(id: string, status: string): void {
    reports.value = reports.value.map((entry) => (entry.id === id ? { ...entry, status } : entry))
  }

  async function sendQueuedReport(report: FeedbackReport): Promise<boolean> {
    if (!config.value.endpoint) return false
    try {
      await postFeedbackReport(config.value, report)
      setStatus(report.id, 'sent')
      return true
    } catch (failure) {
      void logError(`feedback not sent: ${failure instanceof Error ? failure.message : String(failure)}`)
      return false
    } finally {
      storeReportList(reports.value)
    }
  }

  async function submit(report: FeedbackReport): Promise<SubmitAnswer> {
    reports.value = [{ id: report.id, title: report.title, createdAt: report.createdAt, status: 'queued' }, ...reports.value]
    storeReportList(reports.value)
    if (await sendQueuedReport(report)) return 'sent'
    saveFeedbackQueue([...loadFeedbackQueue(), report])
    return 'queued'
  }

  async function flushQueue(): Promise<void> {
    const queue = loadFeedbackQueue()
    if (queue.length === 0) return
    const kept: FeedbackReport[] = []
    for (const report of queue) if (!(await sendQueuedReport(report))) kept.push(report)
    saveFeedbackQueue(kept)
    const sent = queue.length - kept.length
    if (sent > 0) toast.success(i18n.global.t('feedback.queueSent', sent))
  }

  async function refreshStatuses(): Promise<void> {
    const ids = reports.value.filter((entry) => entry.status !== 'queued').map((entry) => entry.id)
    if (!config.value.endpoint || ids.length === 0) return
    let states: unknown
    try {
      states = JSON.parse(await queryFeedbackStatuses(config.value, ids))
    } catch {
      return
    }
    if (!states || typeof states !== 'object' || Array.isArray(states)) return
    const byId = states as Record<string, unknown>
    reports.value = reports.value.map((entry) => {
      const state = Object.hasOwn(byId, entry.id) ? byId[entry.id] : undefined
      return typeof state === 'string' && state !== '' ? { ...entry, status: state } : entry
    })
    storeReportList(reports.value)
  }

  async function onStart(): Promise<void> {
    await flushQueue()
    const fromBackEnd = await invoke<string | null>('take_crash').catch(() => null)
    const text = [fromBackEnd, takeStoredCrash()].filter((part): part is string => typeof part === 'string' && part !== '').join('\n')
    if (text === '') return
    crashText.value = text
    crashOpen.value = true
  }

  /** The crash text is gone for good once the dialog closes, reported or not. */
  function closeCrash(report: boolean): void {
    const text = crashText.value
    crashOpen.value = false
    crashText.value = ''
    if (report) show({ title: i18n.global.t('feedback.crashTitle'), description: text })
  }

  setReportHandler(show)
  watch(open, (shown) => {
    if (!shown) prefill.value = null
  })

  return {
    open,
    pending,
    prefill,
    crashOpen,
    crashText,
    config,
    reports,
    show,
    setConfig,
    collectDiagnostics,
    submit,
    flushQueue,
    refreshStatuses,
    onStart,
    closeCrash,
  }
})
