import { unknownPlace } from '@/records/places/commands/placeErrors'
import type { Command } from '@/versions/command'

/** The one way to remove coordinates, manual ones too. */
export const clearCoordinates: Command<{ id: string }, void> = {
  type: 'place.clearCoordinates',
  label: () => 'Coördinaten gewist',
  async run({ id }, tx) {
    if (!(await tx.get('places', id))) throw unknownPlace()
    await tx.update('places', id, { latitude: null, longitude: null, geo_source: null, geo_precision: null })
  },
}
