// The one place where AI is switched on, connected and paid for: the user's AI
// preferences, the open tree's switch, settings and spending, the adapter of the
// chosen connection, and the two roads to a provider: `request` for a single request
// and `featureContext` for feature runs, which confirm through the helpers below.
import { defineStore } from 'pinia'
import { computed, reactive, ref, shallowRef, toRefs, watch } from 'vue'
import { toast } from 'vue-sonner'
import { i18n, interfaceLanguage } from '@/i18n'
import { errorToast } from '@/shell/toasts'
import type { TreeDb } from '@/tree/TreeDb'
import { useTreeStore } from '@/tree/stores/tree'
import type { CommandBus } from '@/versions/CommandBus'
import { AiError } from '../core/AiError'
import { checkAiBudget } from '../core/budget'
import { aiCostEur, estimateAiCost, type AiCostEstimate } from '../core/cost'
import type { AiAnswer, AiRequest } from '../core/request'
import { defaultAiSettings, isAiEnabledForTree, loadAiSettings, saveAiSettings, setAiEnabledForTree, type AiSettings } from '../core/settings'
import { aiSpentThisMonth, recordAiUsage } from '../core/usage'
import { aiErrorText } from '../errorText'
import { formatEuro } from '../euro'
import type { AiProviderAdapter } from '../providers/AiProviderAdapter'
import { redactText } from '../redaction/aiPayload'
import { aiCliStatus, aiKeyClear, aiKeySet, aiKeyStatus, type AiCliStatus } from '../backendCommands'
import { aiCliTransport } from '../transports/aiCliTransport'
import { aiHttpTransport } from '../transports/aiHttpTransport'
import { apiProviderOf, effectiveModelOf, isCliConnection, loadAiPrefs, saveAiPrefs, type AiPrefs } from './aiPrefs'
import { connectionAdapter, type ConnectionTransports } from './connectionAdapter'
import {
  assistantPreview,
  imageDataUrl,
  planPreviewText,
  transcribeWarningKey,
  type AiConfirmation,
  type AiPreviewRequest,
  type AssistantConfirmation,
  type ImageConfirmation,
} from './preview'

/** What a feature run works with. */
export interface AiFeatureContext {
  db: TreeDb
  bus: CommandBus
  provider: AiProviderAdapter
  /** The tree's settings with the model of the connection. */
  settings: AiSettings
  now: Date
}

export interface AiPlanConfirmation {
  payloads: readonly string[]
  estimate: AiCostEstimate
  aboveLimit: boolean
}

const connectionTestText = 'Reply with the single word OK.'

export const useAiStore = defineStore('ai', () => {
  const { t } = i18n.global
  const treeStore = useTreeStore()

  const prefs = reactive<AiPrefs>(loadAiPrefs())
  const treeEnabled = ref(false)
  const settings = ref<AiSettings>({ ...defaultAiSettings })
  const keyPresent = ref<boolean | null>(null)
  const cliInfo = ref<AiCliStatus | null>(null)
  const spent = ref(0)
  const preview = shallowRef<AiPreviewRequest | null>(null)
  const sending = ref(false)

  // The live tree: spending and settings stay those of the tree while an earlier moment is shown.
  const db = computed(() => treeStore.liveDb)
  const globalEnabled = computed({ get: () => prefs.enabled, set: (on: boolean) => (prefs.enabled = on) })
  const viaCli = computed(() => isCliConnection(prefs.connection))
  const viaCodex = computed(() => prefs.connection === 'codexCli')
  const apiProvider = computed(() => apiProviderOf(prefs.connection))
  const programPath = computed(() => (viaCodex.value ? prefs.codexPath : prefs.cliPath))
  const effectiveModel = computed(() => effectiveModelOf(prefs, settings.value.model))
  const active = computed(() => globalEnabled.value && db.value !== null && treeEnabled.value)

  const euro = (amount: number): string => formatEuro(amount, interfaceLanguage(i18n.global.locale.value))
  const errorText = (error: unknown): string => aiErrorText(error, t)

  // Count the writes of the switch and of the settings, so a read begun before one cannot undo it.
  let switchWrites = 0
  let settingsWrites = 0

  // Reading again after a tree switch: an answer for a tree no longer open is dropped.
  async function loadTree(): Promise<void> {
    const open = db.value
    if (!open) {
      treeEnabled.value = false
      return
    }
    const switchWritesBefore = switchWrites
    const settingsWritesBefore = settingsWrites
    const [enabled, loaded, spentNow] = await Promise.all([isAiEnabledForTree(open), loadAiSettings(open), aiSpentThisMonth(open)])
    if (db.value !== open) return
    if (switchWrites === switchWritesBefore) treeEnabled.value = enabled
    if (settingsWrites === settingsWritesBefore) settings.value = loaded
    spent.value = spentNow
  }

  async function refreshKey(): Promise<void> {
    const provider = apiProvider.value
    if (!globalEnabled.value || !provider) {
      keyPresent.value = null
      return
    }
    let present = false
    try {
      present = (await aiKeyStatus(provider)).present === true
    } catch (failure) {
      errorToast(errorText(failure))
    }
    // The connection may have changed while the back end answered.
    if (apiProvider.value === provider && globalEnabled.value) keyPresent.value = present
  }

  async function refreshCli(): Promise<void> {
    if (!globalEnabled.value || !viaCli.value) {
      cliInfo.value = null
      return
    }
    const connection = prefs.connection
    const path = programPath.value
    let info: AiCliStatus | null = null
    try {
      info = await aiCliStatus(viaCodex.value ? 'codex' : 'claude', path)
    } catch (failure) {
      errorToast(errorText(failure))
    }
    if (prefs.connection === connection && programPath.value === path) cliInfo.value = info
  }

  async function saveKey(key: string): Promise<void> {
    const provider = apiProvider.value
    if (!provider) return
    try {
      await aiKeySet(provider, key)
      toast.success(t('ai.keySaved'))
    } catch (failure) {
      errorToast(errorText(failure))
    }
    await refreshKey()
  }

  async function removeKey(): Promise<void> {
    const provider = apiProvider.value
    if (!provider) return
    try {
      await aiKeyClear(provider)
    } catch (failure) {
      errorToast(errorText(failure))
    }
    await refreshKey()
  }

  async function setTreeEnabled(on: boolean): Promise<void> {
    const open = db.value
    if (!open) return
    switchWrites++
    await setAiEnabledForTree(open, on)
    treeEnabled.value = on
  }

  async function updateSettings(patch: Partial<AiSettings>): Promise<void> {
    const open = db.value
    if (!open) return
    const next = { ...settings.value, ...patch }
    settingsWrites++
    await saveAiSettings(open, next)
    settings.value = next
  }

  async function refreshSpent(): Promise<void> {
    const open = db.value
    if (open) spent.value = await aiSpentThisMonth(open)
  }

  const transports: ConnectionTransports = {
    http: aiHttpTransport,
    // Each program its own path, also when the connection changes while a run waits.
    cli: (kind) => aiCliTransport(kind, () => (kind === 'codex' ? prefs.codexPath : prefs.cliPath)),
  }
  const adapterFor = (model: string): AiProviderAdapter => connectionAdapter(prefs, model, transports)

  /** At most one preview is open: a newer one answers the older with false. */
  function openPreview(
    feature: string,
    payload: string,
    estimate: AiCostEstimate,
    aboveLimit: boolean,
    warning?: string,
    images?: string[],
    skippable = false,
  ): Promise<boolean> {
    preview.value?.resolve(false)
    return new Promise<boolean>((answer) => {
      const shown: AiPreviewRequest = {
        feature,
        payload,
        estimate,
        aboveLimit,
        warning,
        agentWarning: viaCodex.value ? 'ai.connection.codexPreviewWarning' : undefined,
        images,
        skippable,
        resolve: (send) => {
          if (preview.value === shown) preview.value = null
          answer(send)
        },
      }
      preview.value = shown
    })
  }

  async function request(feature: string, req: AiRequest): Promise<AiAnswer | null> {
    const open = db.value
    if (!active.value || !open) throw new AiError('disabled')
    const model = viaCli.value || apiProvider.value !== 'anthropic' ? effectiveModel.value : req.model || settings.value.model
    const estimate = estimateAiCost(req, model)
    let aboveLimit = false
    if (!viaCli.value) {
      const budget = checkAiBudget(estimate.costEur, await aiSpentThisMonth(open), settings.value)
      if (!budget.ok) {
        errorToast(t('ai.budgetReached', { remaining: euro(budget.remainingEur) }))
        return null
      }
      aboveLimit = budget.needsConfirm
    }
    if (!(await openPreview(feature, req.payload.text, estimate, aboveLimit))) return null
    sending.value = true
    try {
      const answer = await adapterFor(model).complete({ ...req, model })
      const { inputTokens, outputTokens } = answer.usage
      await recordAiUsage(open, {
        runId: null,
        feature,
        model,
        inputTokens,
        outputTokens,
        costEur: aiCostEur(model, inputTokens, outputTokens),
        payload: req.payload,
        keepPayload: settings.value.keepPayloads,
      })
      if (db.value === open) spent.value = await aiSpentThisMonth(open)
      return answer
    } finally {
      sending.value = false
    }
  }

  function featureContext(): AiFeatureContext {
    const open = db.value
    const bus = treeStore.bus
    if (!active.value || !open || !bus) throw new AiError('disabled')
    const model = effectiveModel.value
    return {
      db: open,
      bus,
      provider: adapterFor(model),
      settings: { ...settings.value, model, ...(viaCli.value ? { monthlyBudgetEur: 0 } : {}) },
      now: new Date(),
    }
  }

  const confirmPayload = (feature: string, c: AiConfirmation): Promise<boolean> => openPreview(feature, c.payload, c.estimate, c.aboveLimit)

  const confirmSentence = (feature: string, c: AiConfirmation): Promise<boolean> =>
    openPreview(feature, c.payload, c.estimate, c.aboveLimit, 'ai.sentenceWarning')

  const confirmPlan = (feature: string, plan: AiPlanConfirmation): Promise<boolean> =>
    openPreview(feature, planPreviewText(plan.payloads), plan.estimate, plan.aboveLimit)

  async function confirmAssistant(feature: string, c: AssistantConfirmation): Promise<boolean> {
    const shown = assistantPreview(c, viaCodex.value, prefs.skipImagePreview)
    if (!shown.show) return true
    return openPreview(feature, c.payload, c.estimate, c.aboveLimit, shown.warning, c.images?.map(imageDataUrl), shown.skippable)
  }

  const confirmImages = (feature: string, c: ImageConfirmation): Promise<boolean> =>
    openPreview(feature, c.payload, c.estimate, c.aboveLimit, transcribeWarningKey(c.warning), c.images.map(imageDataUrl))

  async function testConnection(): Promise<void> {
    try {
      const { payload } = await redactText(db.value, connectionTestText)
      const answer = await request('connection-test', { system: '', payload, maxOutputTokens: 10 })
      if (answer) toast.success(t('ai.testOk'))
    } catch (failure) {
      errorToast(errorText(failure))
    }
  }

  const afterFeatureRun = refreshSpent

  watch(db, () => void loadTree(), { immediate: true })

  // Every change is written at once; the key and the program are asked again when what they depend on changed.
  watch(
    () => ({ ...prefs }),
    (now, before) => {
      saveAiPrefs(now)
      if (!before || now.enabled !== before.enabled || now.connection !== before.connection) {
        keyPresent.value = null
        void refreshKey()
        void refreshCli()
      } else if (now.cliPath !== before.cliPath || now.codexPath !== before.codexPath) void refreshCli()
    },
    { immediate: true },
  )

  const { assistantMode, connection, openaiModel, googleModel, cliModel, cliPath, codexPath, codexAck, skipImagePreview } = toRefs(prefs)

  return {
    globalEnabled,
    assistantMode,
    treeEnabled,
    settings,
    keyPresent,
    connection,
    apiProvider,
    openaiModel,
    googleModel,
    cliModel,
    cliPath,
    codexPath,
    codexAck,
    skipImagePreview,
    cliInfo,
    viaCli,
    viaCodex,
    effectiveModel,
    spent,
    preview,
    sending,
    active,
    loadTree,
    refreshKey,
    refreshCli,
    saveKey,
    removeKey,
    setTreeEnabled,
    updateSettings,
    afterFeatureRun,
    testConnection,
    request,
    featureContext,
    openPreview,
    confirmPlan,
    confirmSentence,
    confirmAssistant,
    confirmPayload,
    confirmImages,
    errorText,
    euro,
  }
})
