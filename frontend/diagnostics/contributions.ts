// What the diagnostics room adds to the frame: the feedback and Help actions, the feedback,
// crash, update, About and release-notes dialogs, the tour with its Help submenu and its texts for the help assistant, the
// feedback settings page, the Help menu's dot for a found update, and the
// start-up work of the feedback, update and release-notes stores, in that order.
import { i18n } from '@/i18n'
import { defineContributions } from '@/shell/contributions/contributions'
import { useUiStore } from '@/shell/stores/ui'
import AboutDialog from './components/AboutDialog.vue'
import CrashDialog from './components/CrashDialog.vue'
import FeedbackDialog from './components/FeedbackDialog.vue'
import ReleaseNotesDialog from './components/ReleaseNotesDialog.vue'
import TourHost from './components/TourHost.vue'
import UpdateDialog from './components/UpdateDialog.vue'
import { useFeedbackStore } from './stores/feedback'
import { useReleaseNotesStore } from './stores/releaseNotes'
import { useTourStore } from './stores/tour'
import { useUpdateStore } from './stores/update'
import { tourPartTexts } from './tour/tourPartTexts'

export default defineContributions({
  actions: [
    { id: 'help.feedback', run: () => useFeedbackStore().show() },
    { id: 'help.checkUpdates', run: () => void useUpdateStore().check(true) },
    { id: 'help.whatsNew', run: () => useReleaseNotesStore().showAll() },
    { id: 'help.about', run: () => (useUiStore().aboutOpen = true) },
  ],
  dialogs: { feedback: FeedbackDialog, crash: CrashDialog, update: UpdateDialog, about: AboutDialog, releaseNotes: ReleaseNotesDialog, tour: TourHost },
  settingsPages: { feedback: () => import('./components/FeedbackSection.vue') },
  slots: {
    'menuBar.tour': [
      {
        parts: () => {
          const tour = useTourStore()
          return tour.parts.map((part) => ({ id: part.id, title: i18n.global.t(part.titleKey), seen: tour.seen(part.id) }))
        },
        start: (which) => useTourStore().start(which),
      },
    ],
    'ai.assistantHelp': [{ tourParts: tourPartTexts }],
    'menuBar.indicators': [
      {
        menu: 'help',
        label: () => {
          const found = useUpdateStore().available
          return found ? i18n.global.t('update.indicator', { version: found.version }) : null
        },
      },
    ],
  },
  startWithFrame: () => {
    void useFeedbackStore().onStart()
    useUpdateStore().startAutoCheck()
    useReleaseNotesStore().init()
  },
})
