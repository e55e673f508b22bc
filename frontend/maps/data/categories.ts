// Event categories of the map and its ready-made questions: which fact types count as
// which kind of event, and what each question shows.
import type { MapScope } from './mapFilter'

export const mapCategories = ['birth', 'marriage', 'migration', 'death', 'burial', 'other'] as const
export type MapCategory = (typeof mapCategories)[number]

const categoryTypes: Record<Exclude<MapCategory, 'other'>, readonly string[]> = {
  birth: ['BIRT', 'BAPM', 'CHR'],
  marriage: ['MARB', 'MARR', 'MARC', 'MARL', 'MARS', 'ENGA'],
  migration: ['EMIG', 'IMMI', 'NATU'],
  death: ['DEAT'],
  burial: ['BURI', 'CREM'],
}

const categoryByType = new Map(Object.entries(categoryTypes).flatMap(([category, types]) => types.map((type) => [type, category as MapCategory])))

export function categoryOf(type: string): MapCategory {
  return categoryByType.get(type) ?? 'other'
}

// Per type the place of its category in `mapCategories`: a big tree's map asks this of
// tens of thousands of places, each with a few types.
const otherIndex = mapCategories.indexOf('other')
const categoryIndexByType = new Map([...categoryByType].map(([type, category]) => [type, mapCategories.indexOf(category)]))

/** The category with the most facts; a tie goes to the earlier category, no facts to `other`. */
export function dominantCategory(byType: Readonly<Record<string, number>>): MapCategory {
  const sums = mapCategories.map(() => 0)
  for (const type of Object.keys(byType)) sums[categoryIndexByType.get(type) ?? otherIndex] += byType[type]
  let best = otherIndex
  let bestSum = 0
  for (let index = 0; index < sums.length; index++) {
    if (sums[index] > bestSum) {
      best = index
      bestSum = sums[index]
    }
  }
  return mapCategories[best]
}

export type MapMode = 'clusters' | 'markers' | 'heatmap'

export interface MapPreset {
  id: 'born' | 'died' | 'buried' | 'birthPeaks'
  types: readonly string[]
  ancestors: boolean
  mode: MapMode
}

export const mapPresets: readonly MapPreset[] = [
  { id: 'born', types: categoryTypes.birth, ancestors: true, mode: 'clusters' },
  { id: 'died', types: categoryTypes.death, ancestors: true, mode: 'clusters' },
  { id: 'buried', types: categoryTypes.burial, ancestors: false, mode: 'markers' },
  { id: 'birthPeaks', types: categoryTypes.birth, ancestors: false, mode: 'heatmap' },
]

export function presetFilter(preset: MapPreset, personId: string | null): { types: string[]; scope: MapScope } {
  const scope: MapScope = preset.ancestors && personId ? { kind: 'ancestors', id: personId } : { kind: 'all' }
  return { types: [...preset.types], scope }
}
