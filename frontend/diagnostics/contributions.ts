// What the diagnostics room adds to the frame: the feedback action, the feedback and crash
// dialogs, the feedback settings page, and the start-up work of the feedback store.
import { defineContributions } from '@/shell/contributions/contributions'
import CrashDialog from './components/CrashDialog.vue'
import FeedbackDialog from './components/FeedbackDialog.vue'
import { useFeedbackStore } from './stores/feedback'

export default defineContributions({
  actions: [{ id: 'help.feedback', run: () => useFeedbackStore().show() }],
  dialogs: { feedback: FeedbackDialog, crash: CrashDialog },
  settingsPages: { feedback: () => import('./components/FeedbackSection.vue') },
  startWithFrame: () => void useFeedbackStore().onStart(),
})
