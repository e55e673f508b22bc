// The checks in front of the user: the tree's rule settings, the findings of the
// selected person (re-checked shortly after every change), the findings of the whole
// tree (kept up to date change by change), finding texts, and the guard that tells the
// vital editors which new errors a date would cause.
import { defineStore } from 'pinia'
import { computed, ref, shallowRef, watch } from 'vue'
import type { GenDate } from '@/records/dates'
import { framePersons } from '@/shell/contributions/framePersons'
import { i18n } from '@/i18n'
import { useTreeStore } from '@/tree/stores/tree'
import type { TreeDb } from '@/tree/TreeDb'
import type { Finding, VitalField } from '../../checks/checkModel'
import { defaultCheckSettings, loadRuleSettings, type CheckSettings } from '../../checks/ruleSettings'
import { checkPerson } from '../../checks/runChecks'
import { TreeCheckSession } from '../../checks/treeCheckSession'
import { setRules } from '../commands/setRules'
import { findingMessage } from '../findingMessage'

/** How long the selected person's check waits for a burst of changes to end. */
export const personRecheckMs = 150
/** Past this many changes since the last whole-tree check, reading the tree again is quicker. */
const incrementalLimit = 200

export interface TreeProgress {
  done: number
  total: number
}

const guardKey = (finding: Finding) => [finding.ruleId, finding.targetId, finding.field ?? '', JSON.stringify(finding.params)].join('|')

export const useIssuesStore = defineStore('issues', () => {
  const treeStore = useTreeStore()

  const settings = ref<CheckSettings>(defaultCheckSettings())
  const person = shallowRef<Finding[]>([])
  const tree = shallowRef<Finding[]>([])
  const treeProgress = ref<TreeProgress | null>(null)
  const treeStale = ref(true)
  const personCount = computed(() => person.value.filter((finding) => !finding.ignored).length)
  const byLevel = computed(() => {
    const counts = { error: 0, warning: 0, info: 0 }
    for (const finding of person.value) if (!finding.ignored) counts[finding.level]++
    return counts
  })

  const db = (): TreeDb | null => treeStore.tree?.db ?? null

  let generation = 0
  async function refresh(): Promise<void> {
    const run = ++generation
    const open = db()
    const id = framePersons.currentId()
    if (!open || !id) {
      person.value = []
      return
    }
    const found = await checkPerson(open, id, { settings: settings.value })
    if (run === generation) person.value = found
  }

  // The whole-tree session and the changes it has not taken in yet.
  let session: { db: TreeDb; checks: TreeCheckSession } | null = null
  let pending: string[] = []
  let pendingOverflow = false

  // Reads of the stored rules can answer out of order: only the newest may set them, and none begun before a save.
  let settingsReads = 0
  async function loadSettings(): Promise<void> {
    const read = ++settingsReads
    const open = db()
    const loaded = open ? await loadRuleSettings(open) : defaultCheckSettings()
    if (read !== settingsReads) return
    settings.value = loaded
    treeStale.value = true
    await refresh()
  }

  /** Keeps the settings only once the tree has stored them; tells whether it did. */
  async function saveSettings(next: CheckSettings): Promise<boolean> {
    if (!db()) return false
    const saved = (await treeStore.execute(setRules, next)) !== null
    if (saved) {
      // A read begun before the save must not put the old rules back.
      settingsReads++
      settings.value = next
    }
    treeStale.value = true
    await refresh()
    return saved
  }

  function usableSession(open: TreeDb): TreeCheckSession | null {
    if (!session || session.db !== open || pendingOverflow) return null
    return session.checks.settingsKey === JSON.stringify(settings.value) ? session.checks : null
  }

  // Whole-tree checks run one after another, so two never patch the same model at once.
  let checking: Promise<void> = Promise.resolve()

  /**
   * Checks the whole tree: only the persons touched since the last check when that
   * check still stands, otherwise (or when `full`) all of it from a fresh read.
   */
  function validateAll(options: { full?: boolean } = {}): Promise<void> {
    const run = checking.then(
      () => checkWholeTree(options),
      () => checkWholeTree(options),
    )
    checking = run
    return run
  }

  async function checkWholeTree(options: { full?: boolean }): Promise<void> {
    const open = db()
    if (!open) return
    // Rules saved or changes made while a check runs are not in its findings: check
    // again until one ends with nothing new, so the findings never stay behind.
    for (let full = options.full ?? false; db() === open; full = false) {
      await checkOnce(open, full)
      if (pending.length === 0 && usableSession(open)) {
        treeStale.value = false
        return
      }
    }
  }

  async function checkOnce(open: TreeDb, full: boolean): Promise<void> {
    const commands = pending
    pending = []
    const current = full ? null : usableSession(open)
    try {
      if (current) {
        if (commands.length > 0) await current.recheck(commands)
        tree.value = await current.findings()
      } else {
        pendingOverflow = false
        treeProgress.value = { done: 0, total: 1 }
        const checks = await TreeCheckSession.start(open, settings.value, {
          onProgress: (done, total) => (treeProgress.value = { done, total }),
        })
        session = { db: open, checks }
        tree.value = await checks.findings()
      }
    } catch (failure) {
      session = null
      throw failure
    } finally {
      treeProgress.value = null
    }
  }

  function forField(field: string): Finding[] {
    return person.value.filter((finding) => !finding.ignored && finding.field === field)
  }

  function message(finding: Finding): string {
    return findingMessage(i18n.global, i18n.global.locale.value, finding)
  }

  /** The texts of the errors the date would add to the person's check; empty without a tree. */
  async function guardVital(personId: string, field: VitalField, date: GenDate): Promise<string[]> {
    const open = db()
    if (!open) return []
    const now = new Date()
    const errors = (found: Finding[]) => found.filter((finding) => finding.level === 'error')
    const [stored, proposed] = await Promise.all([
      checkPerson(open, personId, { settings: settings.value, now }),
      checkPerson(open, personId, { settings: settings.value, now, override: { field, date } }),
    ])
    const known = new Set(errors(stored).map(guardKey))
    return errors(proposed)
      .filter((finding) => !known.has(guardKey(finding)))
      .map(message)
  }

  let timer: ReturnType<typeof setTimeout> | undefined
  function scheduleRefresh(): void {
    treeStale.value = true
    clearTimeout(timer)
    timer = setTimeout(() => void refresh(), personRecheckMs)
  }

  function noteCommand({ commandId }: { commandId: string }): void {
    // A change without a logged command (a branch switch, say) can have touched anything.
    if (commandId === '' || pending.length >= incrementalLimit) pendingOverflow = true
    else pending.push(commandId)
    scheduleRefresh()
  }
  for (const event of ['command.executed', 'command.undone', 'command.redone'] as const) treeStore.events.on(event, noteCommand)
  // An undone or redone change of the rules puts other settings in the tree than the ones in memory.
  for (const event of ['command.undone', 'command.redone'] as const) {
    treeStore.events.on(event, ({ type }) => {
      if (type === setRules.type) void loadSettings()
    })
  }
  treeStore.events.on('sync.applied', () => {
    // A pulled batch arrives without commands of this page: read the tree again.
    pendingOverflow = true
    scheduleRefresh()
  })
  watch(() => framePersons.currentId(), scheduleRefresh)
  watch(
    () => treeStore.tree?.db,
    () => {
      session = null
      pending = []
      tree.value = []
      void loadSettings()
    },
    { immediate: true },
  )

  return {
    settings,
    person,
    tree,
    treeProgress,
    treeStale,
    personCount,
    byLevel,
    refresh,
    loadSettings,
    saveSettings,
    validateAll,
    forField,
    message,
    guardVital,
  }
})
