// The palette's full-text hits in events, sources, notes, media and places: one search
// over the index for the five kinds together, each kind taking its own hits.
import { BookOpen, Calendar, Image, MapPin, StickyNote } from 'lucide-vue-next'
import type { Component } from 'vue'
import { personSummaries, type PersonSummary } from '@/records/persons/queries/personSummaries'
import { framePersons } from '@/shell/contributions/framePersons'
import type { PaletteRow, PaletteSearch, PaletteSearchOptions } from '@/shell/palette/paletteSearches'
import { openPanel } from '@/shell/workspace/dockHandle'
import type { TreeDb } from '@/tree/TreeDb'
import { searchText, type SearchEntityType, type SearchHit } from '../text/queries/searchText'
import { useNameVocabularyStore } from '../text/stores/nameVocabulary'

const hitLimit = 60

const hitKinds: { kind: SearchEntityType; icon: Component }[] = [
  { kind: 'fact', icon: Calendar },
  { kind: 'source', icon: BookOpen },
  { kind: 'note', icon: StickyNote },
  { kind: 'media', icon: Image },
  { kind: 'place', icon: MapPin },
]

/** The panels that show a hit without a person. */
const recordPanels: Partial<Record<SearchEntityType, string>> = { source: 'sources', media: 'media', place: 'places' }

interface Found {
  hits: SearchHit[]
  summaries: Map<string, PersonSummary>
}

// The five kinds ask in one go, in the same turn, with the same words: they share one
// search, which is forgotten right after that turn so a later search reads afresh.
let shared: { db: TreeDb; key: string; answer: Promise<Found> } | null = null

async function search(db: TreeDb, text: string, options: PaletteSearchOptions): Promise<Found> {
  // Similar names come from the open tree's kept name words, as in the search panel.
  const nameVocabulary = options.useFuzzy ? useNameVocabularyStore().of : undefined
  const hits = await searchText(db, text, { ...options, nameVocabulary, types: hitKinds.map(({ kind }) => kind), limit: hitLimit })
  return { hits, summaries: await personSummaries(db, hits.map((hit) => hit.personId)) }
}

function foundFor(db: TreeDb, text: string, options: PaletteSearchOptions): Promise<Found> {
  const key = JSON.stringify([text, options.useThesaurus, options.useFuzzy])
  if (shared?.db === db && shared.key === key) return shared.answer
  const entry = { db, key, answer: search(db, text, options) }
  shared = entry
  queueMicrotask(() => {
    if (shared === entry) shared = null
  })
  return entry.answer
}

/** The person's name and life line, or nothing for a hit without a known person. */
function personLine(summary: PersonSummary | undefined): string {
  if (!summary) return ''
  return [summary.displayName, framePersons.lifeLine(summary.birth, summary.death)].filter(Boolean).join(' · ')
}

function choose(hit: SearchHit): void {
  if (hit.personId !== null) framePersons.select(hit.personId)
  else if (recordPanels[hit.entityType]) openPanel(recordPanels[hit.entityType]!)
}

function hitRow(hit: SearchHit, index: number, summaries: ReadonlyMap<string, PersonSummary>): PaletteRow {
  const detail = personLine(hit.personId === null ? undefined : summaries.get(hit.personId))
  return {
    key: `${hit.entityId}|${hit.field}|${index}`,
    title: hit.snippet.replace(/[\u0001\u0002]/g, ''),
    snippet: hit.snippet,
    detail,
    preview: detail ? [detail] : [],
    choose: () => choose(hit),
  }
}

export const textHitSearches: PaletteSearch[] = hitKinds.map(({ kind, icon }) => ({
  kind,
  icon,
  labelKey: `search.types.${kind}`,
  async find(db, text, options) {
    const { hits, summaries } = await foundFor(db, text, options)
    return hits.flatMap((hit, index) => (hit.entityType === kind ? [hitRow(hit, index, summaries)] : []))
  },
}))
