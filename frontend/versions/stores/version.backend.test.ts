import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { toast } from 'vue-sonner'
import { useBackend } from '../../../tests/support/channel'
import { i18n } from '@/i18n'
import { createPerson, updatePersonFields } from '@/records/persons/commands'
import { renameTree } from '@/tree/commands/renameTree'
import { useTreeStore } from '@/tree/stores/tree'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { readActiveBranch } from '../activeBranch'
import { getBranch, listBranches } from '../branchRecord'
import { newestSeq } from '../diff'
import { countChangesAfter } from '../restore'
import { listSnapshots } from '../snapshots'
import { everyTable } from '../testing/engineTrees'
import { useVersionStore } from './version'

const { home } = useBackend()

let store: ReturnType<typeof useTreeStore>
let version: ReturnType<typeof useVersionStore>
let notices: { type: string; label: string }[]
beforeEach(async () => {
  setActivePinia(createPinia())
  store = useTreeStore()
  version = useVersionStore()
  expect(await store.create(scratchFolder(home), 'Familie Jansen')).toBe(true)
  notices = []
  store.events.on('command.executed', ({ commandId, type, label }) => {
    if (commandId === '') notices.push({ type, label })
  })
})
afterEach(async () => {
  await store.close()
  vi.restoreAllMocks()
  i18n.global.locale.value = 'nl'
})

const treeName = async () => (await store.liveDb!.query<{ value: string }>("SELECT value FROM meta WHERE key = 'tree_name'"))[0].value
const rename = (name: string) => store.execute(renameTree, { name, previous: store.tree!.name })

describe('snapshots from the store', () => {
  it('names a blank label in the interface language and stores a blank note as none', async () => {
    const success = vi.spyOn(toast, 'success')
    i18n.global.locale.value = 'en'
    const made = await version.snapshot('   ', '  ')
    expect(made).toMatchObject({ label: 'Snapshot', note: null, kind: 'manual', branch_id: 'main', app_version: '0.19.0' })
    expect(success).toHaveBeenCalledWith('Snapshot "Snapshot" made')
  })
})

describe('restoring to a snapshot from the store', () => {
  it('gives every table as it was at the snapshot in one command that one undo takes back', async () => {
    const success = vi.spyOn(toast, 'success')
    await store.execute(createPerson, { id: 'jan', sex: 'M', name: { given: 'Jan', surname: 'Visser' } })
    const snapshot = (await version.snapshot('Voor Kees', ''))!
    const atSnapshot = await everyTable(store.liveDb!)
    await store.execute(createPerson, { id: 'kees', name: { given: 'Kees', surname: 'Visser' } })
    await store.execute(updatePersonFields, { id: 'jan', living: false })
    await rename('Familie Visser')
    const now = await everyTable(store.liveDb!)
    const count = await countChangesAfter(store.liveDb!, snapshot.last_seq, snapshot.branch_id)

    expect(await version.restoreSnapshot(snapshot)).toBe(true)
    expect(success).toHaveBeenLastCalledWith(`${count} wijzigingen teruggedraaid naar "Voor Kees"`)
    expect(await everyTable(store.liveDb!)).toEqual(atSnapshot)
    expect(await store.bus!.undo()).toMatchObject({ label: 'Hersteld naar "Voor Kees"' })
    expect(await everyTable(store.liveDb!)).toEqual(now)
  })

  it('reports none reverted from the newest moment, and is refused while a past state is shown', async () => {
    const success = vi.spyOn(toast, 'success')
    const info = vi.spyOn(toast, 'info')
    const start = await newestSeq(store.liveDb!)
    await rename('Familie Visser')
    const newest = await newestSeq(store.liveDb!)
    expect(await version.restoreSnapshot({ label: 'Nu', last_seq: newest, branch_id: 'main' })).toBe(true)
    expect(success).toHaveBeenLastCalledWith('0 wijzigingen teruggedraaid naar "Nu"')
    expect(await newestSeq(store.liveDb!)).toBe(newest)

    expect(await store.viewAt(start, 'Begin')).toBe(true)
    expect(await version.restoreSnapshot({ label: 'Begin', last_seq: start, branch_id: 'main' })).toBe(false)
    expect(info).toHaveBeenLastCalledWith(i18n.global.t('version.readOnly'))
    await store.exitView()
    expect(await treeName()).toBe('Familie Visser')
  })
})

describe('branch actions', () => {
  it('create, switch and discard keep the store on the active branch and send reload notices', async () => {
    const branch = await version.newBranch('  Andere vader ')
    expect(store.activeBranch).toBe(branch!.id)
    await rename('Familie de Vries')
    expect(await version.goToBranch('main')).toBe(true)
    expect(store.activeBranch).toBe('main')
    expect(await treeName()).toBe('Familie Jansen')
    await version.goToBranch(branch!.id)
    expect(await treeName()).toBe('Familie de Vries')
    await version.drop(branch!.id)
    expect(store.activeBranch).toBe('main')
    expect(await treeName()).toBe('Familie Jansen')
    expect(notices.map((notice) => notice.type)).toEqual(['branch.create', 'branch.switch', 'branch.switch', 'branch.discard'])
    expect(notices[0].label).toBe('Branch "Andere vader" gemaakt')
  })

  it('shows a failed switch by its code and leaves the active branch', async () => {
    const error = vi.spyOn(toast, 'error')
    expect(await version.goToBranch('nope')).toBe(false)
    expect(error).toHaveBeenCalledWith('Onbekende branch.', expect.anything())
    expect(store.activeBranch).toBe('main')
  })

  it('merges the active branch as one step of the main line that one undo takes back', async () => {
    const branch = await version.newBranch('Hypothese')
    await rename('Familie de Vries')
    expect(await version.merge(branch!.id, {})).toBe(true)
    expect(store.activeBranch).toBe('main')
    expect(await readActiveBranch(store.liveDb!)).toBe('main')
    expect(await treeName()).toBe('Familie de Vries')
    expect((await listSnapshots(store.liveDb!)).some((snapshot) => snapshot.kind === 'pre_merge')).toBe(true)
    await store.bus!.undo()
    expect(await treeName()).toBe('Familie Jansen')
    expect((await getBranch(store.liveDb!, branch!.id))!.status).toBe('open')
  })

  it('does nothing while a past state is shown, and refuses the merge with the read-only text', async () => {
    const info = vi.spyOn(toast, 'info')
    const branch = await version.newBranch('Hypothese')
    await version.goToBranch('main')
    await rename('Familie Visser')
    expect(await store.viewAt(0, 'Begin')).toBe(true)
    expect(await version.snapshot('Bewaard', '')).toBeNull()
    expect(await version.newBranch('Nog een')).toBeNull()
    expect(await version.goToBranch(branch!.id)).toBe(false)
    await version.drop(branch!.id)
    expect(await version.merge(branch!.id, {})).toBe(false)
    expect(info).toHaveBeenCalledWith(i18n.global.t('version.readOnly'))
    await store.exitView()
    expect((await listBranches(store.liveDb!)).map((b) => b.status)).toEqual(['open', 'open'])
    expect(store.activeBranch).toBe('main')
    expect(await listSnapshots(store.liveDb!)).toEqual([])
  })
})
