import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { toast } from 'vue-sonner'
import { useBackend } from '../../../../tests/support/channel'
import { useSelectionStore } from '@/editing/stores/selection'
import { i18n } from '@/i18n'
import { upsertVital } from '@/records/facts/commands'
import { removePerson } from '@/records/persons/commands'
import { addParent, removeParent } from '@/records/relationships/commands'
import { insertRows } from '@/records/testing/recordRows'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { holdNextRead } from '@/tree/testing/lateRead'
import { useTreeStore } from '@/tree/stores/tree'
import { useVersionStore } from '@/versions/stores/version'
import { checkTree } from '../../checks/runChecks'
import { oneViolationPerRule, sceneTables } from '../../checks/testing/oneViolationPerRule'
import { ignoreFinding, unignoreFinding } from '../commands'
import { listValidationExceptions } from '../queries/listValidationExceptions'
import { useIssuesStore } from './issues'

const { home } = useBackend()

let treeStore: ReturnType<typeof useTreeStore>
let issues: ReturnType<typeof useIssuesStore>

beforeEach(async () => {
  setActivePinia(createPinia())
  vi.spyOn(toast, 'error').mockImplementation(() => 0)
  vi.spyOn(toast, 'info').mockImplementation(() => 0)
  treeStore = useTreeStore()
  expect(await treeStore.create(scratchFolder(home), 'Familie Hoekstra')).toBe(true)
  issues = useIssuesStore()
  await insertRows(treeStore.tree!.db, sceneTables(oneViolationPerRule()))
  await issues.loadSettings()
  i18n.global.locale.value = 'nl'
})
afterEach(async () => {
  vi.restoreAllMocks()
  await treeStore.close()
})

const day = (year: number, month: number, dayOfMonth: number) => ({ kind: 'exact' as const, date: { year, month, day: dayOfMonth } })

describe('guarding a vital date', () => {
  it('names the errors a new date would add, and only those', async () => {
    // P11 died on 1 January 1900.
    expect(await issues.guardVital('P11', 'birth', day(1901, 1, 1))).toEqual(['Overlijden komt vóór Geboorte'])
    // Only a warning (older than 110 years) follows from this one.
    expect(await issues.guardVital('P11', 'birth', day(1780, 1, 1))).toEqual([])
    // A1's baptism already lies before the birth; a new birth that keeps that error adds nothing.
    expect(await issues.guardVital('A1', 'birth', day(1900, 2, 1))).toEqual([])
  })

  it('gives nothing without an open tree', async () => {
    await treeStore.close()
    expect(await issues.guardVital('P11', 'birth', day(1901, 1, 1))).toEqual([])
  })
})

describe('the selected person', () => {
  it('is checked after selection, its findings by field', async () => {
    useSelectionStore().select('C7')
    await expect.poll(() => issues.personCount).toBe(1)
    expect(issues.forField('birth').map(issues.message)).toEqual(['Geboren meer dan negen maanden na het overlijden van vader Jan F7'])
    expect(issues.byLevel).toEqual({ error: 1, warning: 0, info: 0 })
  })
})

describe('ignoring and restoring', () => {
  it('keeps one exception row per target with the latest reason, and restoring deletes it', async () => {
    const target = { ruleId: 'age.max', targetType: 'person', targetId: 'P12' }
    const first = await treeStore.execute(ignoreFinding, { ...target, reason: ' eerst ' })
    const second = await treeStore.execute(ignoreFinding, { ...target, reason: '  later  ' })
    expect(second?.result).toBe(first?.result)
    expect(await listValidationExceptions(treeStore.tree!.db)).toEqual([
      { id: first!.result, rule_id: 'age.max', target_type: 'person', target_id: 'P12', reason: 'later' },
    ])
    await issues.validateAll()
    expect(issues.tree.find((f) => f.ruleId === 'age.max')?.ignored).toBe(true)
    await treeStore.execute(unignoreFinding, { id: first!.result })
    expect(await listValidationExceptions(treeStore.tree!.db)).toEqual([])
    await issues.validateAll()
    expect(issues.tree.find((f) => f.ruleId === 'age.max')?.ignored).toBeUndefined()
  })

  it('refuses to restore an exception that is gone', async () => {
    expect(await treeStore.execute(unignoreFinding, { id: 'missing' })).toBeNull()
  })
})

describe('saving the settings', () => {
  it('keeps them in memory only once the tree stored them', async () => {
    const strict = { profile: 'strict', overrides: {}, custom: [] }
    treeStore.writeBlock = 'alleen lezen'
    await issues.saveSettings(strict)
    expect(issues.settings.profile).toBe('default')
    treeStore.writeBlock = null
    await issues.saveSettings(strict)
    expect(issues.settings).toEqual(strict)
    const rows = await treeStore.tree!.db.query("SELECT value FROM settings WHERE key = 'rules'")
    expect(JSON.parse(String(rows[0].value))).toEqual(strict)
    await treeStore.bus!.undo()
    await expect.poll(() => issues.settings.profile).toBe('default')
  })

  it('keeps the settings of the newest read when an older read answers last', async () => {
    holdNextRead(treeStore.tree!.db, 'rules')
    // The first read finds the defaults and answers after the read that follows the save.
    const first = issues.loadSettings()
    await issues.saveSettings({ profile: 'strict', overrides: {}, custom: [] })
    await first
    await new Promise((resolve) => setTimeout(resolve, 100))
    expect(issues.settings.profile).toBe('strict')
  })
})

describe('the whole-tree check kept up to date', () => {
  const fresh = () => checkTree(treeStore.tree!.db, { settings: issues.settings, includeIgnored: true })

  it('after each change equals a check from scratch', async () => {
    await issues.validateAll()
    expect(issues.tree).toEqual(await fresh())
    const steps: (() => Promise<unknown>)[] = [
      // Dates of a mother and of a witness, a parent link that breaks the cycle, an exception, a removed mother.
      () => treeStore.execute(upsertVital, { personId: 'P2', kind: 'birth', date: day(1895, 1, 1) }),
      () => treeStore.execute(upsertVital, { personId: 'W17', kind: 'death', date: day(1950, 1, 1) }),
      () => treeStore.execute(removeParent, { childId: 'Y20', parentId: 'X20' }),
      () => treeStore.execute(ignoreFinding, { ruleId: 'date.future', targetType: 'person', targetId: 'P13', reason: null }),
      () => treeStore.execute(removePerson, { id: 'M6' }),
      () => treeStore.execute(addParent, { childId: 'C6', parentId: 'P2' }),
      () => treeStore.bus!.undo(),
      () => treeStore.bus!.undo(),
      () => treeStore.bus!.undo(),
      () => treeStore.bus!.undo(),
      () => treeStore.bus!.redo(),
      () => treeStore.bus!.undo(),
    ]
    for (const step of steps) {
      await step()
      await issues.validateAll()
      expect(issues.tree).toEqual(await fresh())
    }
    expect(issues.tree.filter((f) => f.ruleId === 'cycle.detected').map((f) => f.personId)).toEqual(['X20', 'Y20'])
  })

  it('ends under the rules and with the changes that came while it ran', async () => {
    const defaults = await fresh()
    // The check's first read waits until the rules are saved and a date is changed.
    const db = treeStore.tree!.db
    const queryRows = db.queryRows.bind(db)
    let release = () => {}
    const gate = new Promise<void>((resolve) => (release = resolve))
    db.queryRows = (async (...args: Parameters<typeof queryRows>) => {
      db.queryRows = queryRows
      await gate
      return queryRows(...args)
    }) as typeof db.queryRows
    const running = issues.validateAll({ full: true })
    await expect.poll(() => db.queryRows).toBe(queryRows)
    await issues.saveSettings({ profile: 'strict', overrides: {}, custom: [] })
    await treeStore.execute(upsertVital, { personId: 'P2', kind: 'birth', date: day(1895, 1, 1) })
    release()
    await running
    const strict = await fresh()
    expect(strict).not.toEqual(defaults)
    expect(issues.tree).toEqual(strict)
    expect(issues.treeStale).toBe(false)
  })

  it('after switching branches equals a check from scratch of the branch switched to', async () => {
    const version = useVersionStore()
    await issues.validateAll()
    expect(await version.newBranch('onderzoek')).not.toBeNull()
    await treeStore.execute(upsertVital, { personId: 'P2', kind: 'birth', date: day(1895, 1, 1) })
    await issues.validateAll()
    const onBranch = await fresh()
    expect(issues.tree).toEqual(onBranch)
    expect(await version.goToBranch('main')).toBe(true)
    await issues.validateAll()
    const onMain = await fresh()
    expect(onMain).not.toEqual(onBranch)
    expect(issues.tree).toEqual(onMain)
  })
})
