// What the media room adds to the frame: the media list and the viewer.
import { defineContributions } from '@/shell/contributions/contributions'
import MediaViewer from './components/MediaViewer.vue'

export default defineContributions({
  panels: { media: () => import('./components/MediaListPanel.vue') },
  dialogs: { mediaViewer: MediaViewer },
})
