// What the AI features add to the frame: their panels and actions, the settings page, the
// preview of what a request sends and the assistant's bubble; the person card's research
// and life-story tabs, the search panel's plain-language query form and the verdicts on
// duplicate pairs.
import { defineAsyncComponent } from 'vue'
import type { AddedCardTab } from '@/editing/cardSlots'
import { defineContributions } from '@/shell/contributions/contributions'
import { useUiStore } from '@/shell/stores/ui'
import { openPanel } from '@/shell/workspace/dockHandle'
import { useTreeStore } from '@/tree/stores/tree'
import AiSpendingStatus from './components/AiSpendingStatus.vue'
import PreviewDialog from './components/PreviewDialog.vue'
import { duplicatePairReviewer } from './duplicates/duplicatePairReviewer'
import { nlQueryTranslator } from './features/nlSearch/nlQueryTranslator'
import { assistantDragType } from './features/assistant/bubblePlacement'
import { aiProposalKinds } from './proposals/aiProposalKinds'
import { assistantPanelId } from './settings/assistantPlacement'
import { useAiStore } from './stores/ai'
import { useAssistantStore } from './stores/assistant'

const aiActive = () => useTreeStore().isOpen && useAiStore().active

// The panels load when their tab first opens: the card's own code leaves the AI code out.
const cardTabs: AddedCardTab[] = [
  {
    id: 'research',
    label: 'research.tab',
    panel: defineAsyncComponent(() => import('./research/components/ResearchPanel.vue')),
    props: (person) => ({ personId: person.id }),
    shown: () => useAiStore().active,
  },
  {
    id: 'story',
    label: 'story.tab',
    panel: defineAsyncComponent(() => import('./story/components/StoryPanel.vue')),
    props: (person) => ({ personId: person.id }),
    shown: () => useAiStore().active,
  },
]

/** As a window the assistant opens in the workspace; as a bubble its card opens. */
function openAssistant(): void {
  if (useAiStore().assistantMode === 'panel') openPanel(assistantPanelId)
  else useAssistantStore().open = true
}

function openAiSettings(): void {
  useUiStore().showSettings('ai')
  openPanel('settings')
}

export default defineContributions({
  panels: {
    proposals: () => import('./proposals/panel/ProposalsPanel.vue'),
    research: () => import('./research/components/ResearchPanel.vue'),
    assistant: () => import('./features/assistant/components/AssistantPanel.vue'),
  },
  actions: [
    { id: 'window.assistant', enabled: aiActive, run: openAssistant },
    { id: 'window.proposals', enabled: aiActive, run: () => openPanel('proposals') },
    { id: 'window.research', enabled: aiActive, run: () => openPanel('research') },
    { id: 'ai.settings', enabled: aiActive, run: openAiSettings },
  ],
  settingsPages: { ai: () => import('./settings/AiSection.vue') },
  dialogs: {
    assistantBubble: defineAsyncComponent(() => import('./features/assistant/components/AssistantBubble.vue')),
    aiPreview: PreviewDialog,
  },
  slots: {
    'editing.cardTabs': cardTabs,
    'search.queryTranslators': [nlQueryTranslator],
    'search.pairReviewer': [duplicatePairReviewer],
    'ai.proposalKinds': aiProposalKinds,
    'shell.statusItems': [{ place: 'ai', view: AiSpendingStatus }],
    'media.viewerSide': [{ view: defineAsyncComponent(() => import('./transcribe/components/TranscriptPanel.vue')), shown: aiActive }],
    // Dropped onto the workspace, the bubble becomes the assistant's window there.
    'shell.workspaceDrops': [{ type: assistantDragType, panel: assistantPanelId, dropped: () => (useAiStore().assistantMode = 'panel') }],
    'tour.conditions': [{ name: 'aiActive', holds: () => useAiStore().active }],
  },
})
