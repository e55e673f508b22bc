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

/** The category with the most facts; a tie goes to the earlier category, no facts to `other`. */
export function dominantCategory(byType: Readonly<Record<string, number>>): MapCategory {
  const sums = new Map<MapCategory, number>()
  for (const [type, count] of Object.entries(byType)) sums.set(categoryOf(type), (sums.get(categoryOf(type)) ?? 0) + count)
  let best: MapCategory = 'other'
  let bestSum = 0
  for (const category of mapCategories) {
    const sum = sums.get(category) ?? 0
    if (sum > bestSum) {
      best = category
      bestSum = sum
    }
  }
  return best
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
