// The chart settings of the open tree: mode, reach, orientation, the card template per
// mode, the user's own templates and the cards moved by hand. Kept in the tree's
// settings table, written directly (no command, no undo) and one write at a time.
import { defineStore } from 'pinia'
import { computed, ref, watch } from 'vue'
import { usePrefsStore } from '@/shell/stores/prefs'
import { getSetting } from '@/tree/keyValues'
import { useTreeStore } from '@/tree/stores/tree'
import type { CardOffsets } from '../layout'
import { builtinCardTemplates, fallbackTemplateId, type CardLevel, type CardTemplate } from '../cards/cardTemplate'
import { latestSettingWrites } from './latestSettingWrites'

export const chartModes = ['ancestors', 'descendants', 'hourglass', 'fan', 'butterfly'] as const
export type ChartMode = (typeof chartModes)[number]
export type FanColour = 'branch' | 'sex' | 'completeness'

/** The most generations a chart reaches: a stored setting beyond them is cut back, so a chart over collapsed or circular parent links stays drawable (2^13 − 1 pedigree cards at most). */
export const generationLimits = { up: 12, down: 8 } as const

const everyMode = (id: string) => Object.fromEntries(chartModes.map((mode) => [mode, id])) as Record<ChartMode, string>

interface StoredView {
  mode?: unknown
  up?: unknown
  down?: unknown
  orientation?: unknown
  spouses?: unknown
  placeCountry?: unknown
  fanSpread?: unknown
  fanColor?: unknown
  templateId?: unknown
  templateIds?: unknown
}

const oneOf = <T extends string | number>(value: unknown, options: readonly T[], fallback: T): T =>
  options.includes(value as T) ? (value as T) : fallback
const whole = (value: unknown, fallback: number, most: number) =>
  Number.isInteger(value) && (value as number) > 0 ? Math.min(value as number, most) : fallback
const flag = (value: unknown, fallback: boolean) => (typeof value === 'boolean' ? value : fallback)

export const useTreeViewStore = defineStore('treeView', () => {
  const treeStore = useTreeStore()
  const writes = latestSettingWrites()

  const loaded = ref(false)
  const mode = ref<ChartMode>('ancestors')
  const up = ref(4)
  const down = ref(3)
  const orientation = ref<'horizontal' | 'vertical'>('horizontal')
  const spouses = ref(true)
  const placeCountry = ref(true)
  const fanSpread = ref<180 | 240 | 360>(240)
  const fanColor = ref<FanColour>('branch')
  const templateIds = ref<Record<ChartMode, string>>(everyMode(fallbackTemplateId))
  const custom = ref<CardTemplate[]>([])
  const offsets = ref<Record<string, CardOffsets>>({})
  const shownLevel = ref<CardLevel>('mid')

  const templateId = computed({
    get: () => templateIds.value[mode.value],
    set: (id: string) => (templateIds.value = { ...templateIds.value, [mode.value]: id }),
  })
  const templates = computed<CardTemplate[]>(() => [...builtinCardTemplates, ...custom.value])
  const template = computed<CardTemplate>(() => templates.value.find((t) => t.id === templateId.value) ?? builtinCardTemplates[0]!)

  function otherModesWith(id: string): ChartMode[] {
    return chartModes.filter((m) => m !== mode.value && templateIds.value[m] === id)
  }

  function forgetTemplate(id: string): void {
    const next = { ...templateIds.value }
    for (const m of chartModes) if (next[m] === id) next[m] = fallbackTemplateId
    templateIds.value = next
  }

  function write<K extends 'tree-view' | 'card-templates' | 'tree-card-offsets'>(key: K, value: Parameters<typeof writes.write<K>>[2]) {
    const db = treeStore.liveDb
    return db ? writes.write(db, key, value) : Promise.resolve()
  }

  async function saveTemplates(list: CardTemplate[]): Promise<void> {
    custom.value = list
    await write('card-templates', JSON.parse(JSON.stringify(list)))
  }

  function placeCard(layoutKey: string, nodeId: string, [dx, dy]: readonly [number, number]): Promise<void> {
    const cards: Record<string, readonly [number, number]> = { ...offsets.value[layoutKey] }
    if (Math.abs(dx) < 1 && Math.abs(dy) < 1) delete cards[nodeId]
    else cards[nodeId] = [Math.round(dx), Math.round(dy)]
    offsets.value = { ...offsets.value, [layoutKey]: cards }
    return write('tree-card-offsets', offsets.value)
  }

  function resetCards(layoutKey: string): Promise<void> {
    const { [layoutKey]: _dropped, ...rest } = offsets.value
    offsets.value = rest
    return write('tree-card-offsets', offsets.value)
  }

  // Only the last load started may set the values.
  let loads = 0
  async function load(): Promise<void> {
    const run = ++loads
    loaded.value = false
    const db = treeStore.liveDb
    if (!db) return
    const [view, stored, moved] = await Promise.all([
      getSetting(db, 'tree-view').catch(() => null),
      getSetting(db, 'card-templates').catch(() => null),
      getSetting(db, 'tree-card-offsets').catch(() => null),
    ])
    if (run !== loads || db !== treeStore.liveDb) return
    const v: StoredView = view ?? {}
    mode.value = oneOf(v.mode, chartModes, 'ancestors')
    up.value = whole(v.up, 4, generationLimits.up)
    down.value = whole(v.down, 3, generationLimits.down)
    orientation.value = oneOf(v.orientation, ['horizontal', 'vertical'] as const, 'horizontal')
    spouses.value = flag(v.spouses, true)
    placeCountry.value = flag(v.placeCountry, true)
    fanSpread.value = oneOf(v.fanSpread, [180, 240, 360] as const, 240)
    fanColor.value = oneOf(v.fanColor, ['branch', 'sex', 'completeness'] as const, 'branch')
    const perMode = typeof v.templateIds === 'object' && v.templateIds ? (v.templateIds as Record<string, unknown>) : {}
    const ids = everyMode(typeof v.templateId === 'string' ? v.templateId : fallbackTemplateId)
    for (const m of chartModes) if (typeof perMode[m] === 'string') ids[m] = perMode[m] as string
    templateIds.value = ids
    custom.value = Array.isArray(stored) ? (stored as CardTemplate[]) : []
    offsets.value = moved && typeof moved === 'object' ? (moved as Record<string, CardOffsets>) : {}
    lastWritten = JSON.stringify(viewSetting.value)
    loaded.value = true
  }

  const viewSetting = computed(() => ({
    mode: mode.value,
    up: up.value,
    down: down.value,
    orientation: orientation.value,
    spouses: spouses.value,
    placeCountry: placeCountry.value,
    fanSpread: fanSpread.value,
    fanColor: fanColor.value,
    templateId: templateId.value,
    templateIds: templateIds.value,
  }))

  // The values a load just read need no writing back.
  let lastWritten = ''
  watch(viewSetting, (value) => {
    const text = JSON.stringify(value)
    if (!loaded.value || text === lastWritten) return
    lastWritten = text
    void write('tree-view', value)
  })
  watch(() => treeStore.liveDb, () => void load(), { immediate: true })

  // A style preset with a card template gives every mode that template.
  const prefsStore = usePrefsStore()
  watch(
    () => prefsStore.templateRequest,
    (id) => {
      if (id) templateIds.value = everyMode(id)
    },
  )

  return {
    loaded,
    mode,
    up,
    down,
    orientation,
    spouses,
    placeCountry,
    fanSpread,
    fanColor,
    templateIds,
    templateId,
    custom,
    offsets,
    shownLevel,
    templates,
    template,
    otherModesWith,
    forgetTemplate,
    saveTemplates,
    placeCard,
    resetCards,
    load,
  }
})
