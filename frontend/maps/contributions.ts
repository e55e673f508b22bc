// What the maps room adds to the frame: the place manager's coordinate tools, offline and online.
import { defineContributions } from '@/shell/contributions/contributions'
import { clearCoordinates, geocodeOffline, geocodeOnline, setCoordinates } from './commands'
import { planOnlineGeocode } from './geocoding/geocodePlan'
import { geocoderClient, runOnlineGeocode } from './geocoding/geocodeRun'
import { isValidCoordinate, parseCoordinates } from './matching/coordinates'
import { gazetteerClient } from './matching/gazetteerClient'
import { matchPlacesOffline } from './matching/matchPlacesOffline'

export default defineContributions({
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
