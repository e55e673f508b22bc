// What the maps room adds to the frame: the place manager's coordinate tools, offline and
// online, and the settings page of the map files.
import { defineContributions } from '@/shell/contributions/contributions'
import { clearCoordinates, geocodeOffline, geocodeOnline, setCoordinates } from './commands'
import { planOnlineGeocode } from './geocoding/geocodePlan'
import { geocoderClient, runOnlineGeocode } from './geocoding/geocodeRun'
import { isValidCoordinate, parseCoordinates } from './matching/coordinates'
import { gazetteerClient } from './matching/gazetteerClient'
import { matchPlacesOffline } from './matching/matchPlacesOffline'

export default defineContributions({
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
