// What the maps room adds to the frame: the place manager's coordinate tools.
import { defineContributions } from '@/shell/contributions/contributions'
import { clearCoordinates, geocodeOffline, setCoordinates } from './commands'
import { isValidCoordinate, parseCoordinates } from './matching/coordinates'
import { gazetteerClient } from './matching/gazetteerClient'
import { matchPlacesOffline } from './matching/matchPlacesOffline'

export default defineContributions({
  slots: {
    'managers.placeCoordinates': [
      { gazetteer: gazetteerClient, matchPlacesOffline, parseCoordinates, isValidCoordinate, setCoordinates, clearCoordinates, geocodeOffline },
    ],
  },
})
