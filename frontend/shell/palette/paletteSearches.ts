// Where the tree's own searches join the palette: persons and full-text hits come from
// the rooms that own them, each contributing its searches by kind.
import type { Component } from 'vue'
import type { TreeDb } from '@/tree/TreeDb'
import { orderedRegistry } from '../contributions/orderedRegistry'

export interface PaletteRow {
  key: string
  title: string
  detail?: string
  /** A person's sex, for the colour of the preview's bar. */
  sex?: string
  /** The preview's lines under the title; the detail line when absent. */
  preview?: string[]
  /** A full-text hit's snippet, shown with its matches marked in place of the title. */
  snippet?: string
  choose: () => void
}

export interface PaletteSearch {
  /** One of the palette's kinds, shown in the palette's order of kinds. */
  kind: string
  icon: Component
  /** The heading and chip label. */
  labelKey: string
  find: (db: TreeDb, text: string, options: PaletteSearchOptions) => Promise<PaletteRow[]>
}

/** The palette's two switches for the full-text hits. */
export interface PaletteSearchOptions {
  useThesaurus: boolean
  useFuzzy: boolean
}

/** The palette's kinds of found things, in the order of its sections; the commands come last. */
export const paletteSearchOrder = ['person', 'fact', 'source', 'note', 'media', 'place'] as const

export const contributedPaletteSearches = orderedRegistry<PaletteSearch>('palette searches', paletteSearchOrder)

/** The contributed searches in the order of the kinds. */
export function paletteSearches(): PaletteSearch[] {
  return contributedPaletteSearches.inOrder().map(([, search]) => search)
}

/** Runs every search for the text; a failed search gives the rows it had before. */
export async function findInTree(
  db: TreeDb,
  text: string,
  options: PaletteSearchOptions,
  before: ReadonlyMap<string, PaletteRow[]>,
): Promise<Map<string, PaletteRow[]>> {
  const answers = await Promise.all(
    paletteSearches().map(async (search) => {
      try {
        return [search.kind, await search.find(db, text, options)] as const
      } catch {
        return [search.kind, before.get(search.kind) ?? []] as const
      }
    }),
  )
  return new Map(answers)
}
