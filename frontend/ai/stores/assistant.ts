// The help assistant's conversation for the open tree: asking with the help text built
// afresh, the answer with its action and person buttons, and running those buttons.
import { defineStore } from 'pinia'
import { ref, watch } from 'vue'
import { i18n } from '@/i18n'
import { getPersonSummaries } from '@/records/persons/queries'
import { useActions } from '@/shell/actions/useActions'
import { framePersons } from '@/shell/contributions/framePersons'
import { useUiStore } from '@/shell/stores/ui'
import type { TreeDb } from '@/tree/TreeDb'
import { useTreeStore } from '@/tree/stores/tree'
import { askAssistant } from '../features/assistant/askAssistant'
import { historyFrom } from '../features/assistant/assistantRequest'
import { assistantHelp } from '../features/assistant/helpSources'
import { assistantFeature } from '../features/assistant/sendAssistantRequest'
import type { AiImage } from '../redaction/sealedPayload'
import { useAiStore } from './ai'
import { imageDataUrl } from './preview'

export interface ChatMessage {
  id: number
  role: 'user' | 'assistant' | 'error'
  text: string
  /** User messages: the screenshot as a data URL. */
  image?: string
  /** Assistant messages: action ids. */
  actions?: string[]
  /** Assistant messages. */
  persons?: { id: string; name: string }[]
}

/** The workspace whose main panel is the person card. */
const cardWorkspace = 'invoeren'

// Counted while the application runs, across trees.
let lastMessageId = 0

export const useAssistantStore = defineStore('assistant', () => {
  const { t } = i18n.global
  const ai = useAiStore()
  const treeStore = useTreeStore()
  const messages = ref<ChatMessage[]>([])
  const busy = ref(false)
  const open = ref(false)
  const lastCost = ref(0)
  // Bumped when the conversation is dropped, so an answer for the one before is not added.
  let conversation = 0

  watch([() => treeStore.liveDb, () => ai.active], () => {
    conversation++
    messages.value = []
    open.value = false
  })

  const add = (message: Omit<ChatMessage, 'id'>): ChatMessage => {
    const added = { id: ++lastMessageId, ...message }
    messages.value.push(added)
    return added
  }

  async function answerPersons(db: Pick<TreeDb, 'query'>, ids: readonly string[]): Promise<ChatMessage['persons']> {
    if (ids.length === 0) return []
    const names = new Map((await getPersonSummaries(db, ids)).map((summary) => [summary.id, summary.displayName]))
    return ids.flatMap((id) => (names.has(id) ? [{ id, name: names.get(id)! }] : []))
  }

  /** True when the question was answered or failed; false when it was ignored or declined. */
  async function ask(text: string, image: AiImage | null = null): Promise<boolean> {
    const question = text.trim()
    if (busy.value || question === '') return false
    busy.value = true
    const asked = conversation
    const history = historyFrom(messages.value)
    const userMessage = add({ role: 'user', text: question, ...(image ? { image: imageDataUrl(image) } : {}) })
    try {
      const context = ai.featureContext()
      const { corpus, actions } = await assistantHelp(ai.active)
      const result = await askAssistant(context, {
        question,
        history,
        corpus,
        actions,
        ...(image ? { image } : {}),
        confirm: (confirmation) => ai.confirmAssistant(assistantFeature, confirmation),
      })
      if (asked !== conversation) return true
      if (result.status === 'declined') {
        messages.value = messages.value.filter((message) => message.id !== userMessage.id)
        return false
      }
      lastCost.value = result.costEur
      const notes = [...(result.treeEmpty ? [t('assistant.noMatches')] : []), ...(result.treeDeclined ? [t('assistant.treeDeclined')] : [])]
      const persons = await answerPersons(context.db, result.personIds)
      if (asked === conversation) add({ role: 'assistant', text: [result.answer, ...notes].join('\n\n'), actions: result.actions, persons })
      return true
    } catch (failure) {
      if (asked === conversation) add({ role: 'error', text: ai.errorText(failure) })
      return true
    } finally {
      busy.value = false
      await ai.afterFeatureRun().catch(() => {})
    }
  }

  function runAction(id: string): void {
    const actions = useActions()
    if (actions.isEnabled(id)) actions.run(id)
  }

  function openPerson(id: string): void {
    framePersons.select(id)
    useUiStore().showWorkspace(cardWorkspace, { main: true })
  }

  function clear(): void {
    messages.value = []
  }

  return { messages, busy, open, lastCost, ask, runAction, openPerson, clear }
})
