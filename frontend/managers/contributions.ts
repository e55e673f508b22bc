// What the managers add to the frame: the source list and the place and institution managers.
import { defineContributions } from '@/shell/contributions/contributions'

export default defineContributions({
  panels: {
    sources: () => import('./components/SourceListPanel.vue'),
    places: () => import('./components/PlaceManager.vue'),
    institutions: () => import('./components/InstitutionManager.vue'),
  },
})
