// What the maps room adds to the frame: the map panel with its actions, the place
// manager's coordinate tools, offline and online, and the settings page of the map files.
import { defineContributions } from '@/shell/contributions/contributions'
import { useUiStore } from '@/shell/stores/ui'
import { useTreeStore } from '@/tree/stores/tree'
import { clearCoordinates, geocodeOffline, geocodeOnline, setCoordinates } from './commands'
import { planOnlineGeocode } from './geocoding/geocodePlan'
import { geocoderClient, runOnlineGeocode } from './geocoding/geocodeRun'
import { isValidCoordinate, parseCoordinates } from './matching/coordinates'
import { gazetteerClient } from './matching/gazetteerClient'
import { matchPlacesOffline } from './matching/matchPlacesOffline'
import { startMapFirstRead } from './view/mapFirstRead'

const treeOpen = () => useTreeStore().isOpen

export default defineContributions({
  panels: { map: () => import('./view/MapView.vue') },
  actions: [
    {
      id: 'window.map',
      enabled: treeOpen,
      run: async () => {
        // The panel's first read starts before the workspace switch, beside the panel's code:
        // a read whose module was fetched first began only once the switch let go of the
        // page's thread, about 100 ms later on a large tree. The switch waits until the
        // read's long queries are asked, so that the back end reads while it runs.
        await startMapFirstRead()
        useUiStore().showWorkspace('kaart')
      },
    },
    { id: 'window.globe', enabled: treeOpen, run: () => useUiStore().showGlobe() },
  ],
  settingsPages: { map: () => import('./settings/MapSection.vue') },
  slots: {
    'managers.placeCoordinates': [
      {
        gazetteer: gazetteerClient,
        matchPlacesOffline,
        parseCoordinates,
        isValidCoordinate,
        setCoordinates,
        clearCoordinates,
        geocodeOffline,
        geocoder: geocoderClient,
        planOnlineGeocode,
        runOnlineGeocode,
        geocodeOnline,
      },
    ],
  },
})
