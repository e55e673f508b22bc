// What the report window shows, shared with the toolbar's report button and the publish
// panel: the chosen report, its subject and parameters, the tree's report settings and the
// last document built.
import { defineStore } from 'pinia'
import { markRaw, ref, shallowRef, watch } from 'vue'
import { framePersons } from '@/shell/contributions/framePersons'
import { messageOf } from '@/shell/lib/messageOf'
import { useTreeStore } from '@/tree/stores/tree'
import { whileOpen } from '@/tree/whileOpen'
import { buildReport, getReport } from '../catalogue/reportRegistry'
import type { ReportDocument } from '../document/reportDocument'
import type { ReportParams } from '../settings/reportContext'
import { defaultReportSettings, loadReportSettings, saveReportSettings, type ReportSettings } from '../settings/reportSettings'

export interface OpenOptions {
  personId?: string | null
  settingsFirst?: boolean
}

const freshDefaults = (): ReportSettings => structuredClone(defaultReportSettings)

export const useReportsStore = defineStore('reports', () => {
  const treeStore = useTreeStore()
  const reportId = ref('personSheet')
  const personId = ref<string | null>(framePersons.currentId())
  const params = ref<ReportParams>({ generations: 4 })
  const settings = ref<ReportSettings>(freshDefaults())
  // A document can hold thousands of entries: it is shown, never edited.
  const doc = shallowRef<ReportDocument | null>(null)
  const error = ref('')
  const busy = ref(false)
  const showSettings = ref(false)
  let builds = 0

  async function build(): Promise<void> {
    const db = treeStore.tree?.db
    const ours = ++builds
    const definition = getReport(reportId.value)
    // A build still running is overtaken here and will not clear `busy` itself.
    if (!db || !definition) {
      busy.value = false
      return
    }
    if (definition.needsPerson && !personId.value) {
      doc.value = null
      busy.value = false
      return
    }
    busy.value = true
    error.value = ''
    try {
      const built = await buildReport(db, definition.id, { personId: personId.value, params: params.value, settings: settings.value })
      if (ours === builds) doc.value = markRaw(built)
    } catch (failure) {
      if (ours !== builds) return
      doc.value = null
      error.value = messageOf(failure)
    } finally {
      if (ours === builds) busy.value = false
    }
  }

  /** Takes effect at once; the write to the tree may fail afterwards, which the caller does not wait for. */
  async function saveSettings(next: ReportSettings): Promise<void> {
    settings.value = next
    const db = treeStore.tree?.db
    if (db) await saveReportSettings(db, next)
  }

  function open(id: string, options: OpenOptions = {}): void {
    reportId.value = id
    personId.value = options.personId ?? framePersons.currentId()
    showSettings.value = options.settingsFirst === true
  }

  // The settings are the tree's: read again for every tree, the defaults without one.
  let settingsReads = 0
  watch(
    () => treeStore.tree?.db,
    async (db) => {
      const read = ++settingsReads
      if (!db) {
        settings.value = freshDefaults()
        return
      }
      const loaded = await whileOpen(() => treeStore.tree?.db, db, loadReportSettings(db))
      if (loaded && read === settingsReads) settings.value = loaded
    },
    { immediate: true },
  )

  return { reportId, personId, params, settings, doc, error, busy, showSettings, build, saveSettings, open }
})
