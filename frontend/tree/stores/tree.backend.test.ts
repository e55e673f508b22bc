import { mkdirSync, readdirSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { toast } from 'vue-sonner'
import { useBackend } from '../../../tests/support/channel'
import { i18n } from '@/i18n'
import { createPerson, setReference } from '@/records/persons/commands'
import { listSnapshots } from '@/versions/snapshots'
import { renameTree } from '../commands/renameTree'
import { changeRow, scratchFolder } from '../testing/backendTrees'
import { holdNextRead } from '../testing/lateRead'
import { useTreeStore } from './tree'

const { home } = useBackend()

let store: ReturnType<typeof useTreeStore>
beforeEach(() => {
  setActivePinia(createPinia())
  store = useTreeStore()
})
afterEach(() => store.close())

const viewCopies = (treePath: string) => readdirSync(join(treePath, 'backups')).filter((name) => name.startsWith('view-'))

async function createTree(name = 'Familie Jansen'): Promise<void> {
  const created = await store.create(scratchFolder(home), name)
  expect(store.error).toBeNull()
  expect(created).toBe(true)
}

describe('binding an opened tree', () => {
  it('gives the tree a command bus on its handle and announces it', async () => {
    const opened = vi.fn()
    store.events.on('tree.opened', opened)
    await createTree()
    expect(store.bus?.db).toBe(store.tree?.db)
    expect(store.activeBranch).toBe('main')
    expect(opened).toHaveBeenCalledWith({ path: store.tree!.path, name: 'Familie Jansen' })
    expect(await listSnapshots(store.tree!.db)).toEqual([])
  })

  it('takes one "Geopend" snapshot when the tree has changes since its newest one, and none on the next opening', async () => {
    await createTree()
    const { path } = store.tree!
    await store.execute(renameTree, { name: 'Familie Visser', previous: 'Familie Jansen' })
    await store.openPath(path)
    await store.openPath(path)
    expect((await listSnapshots(store.tree!.db)).map((s) => [s.label, s.kind, s.app_version])).toEqual([['Geopend', 'auto', '0.19.0']])
  })
})

describe('renaming the tree', () => {
  it('logs the rename with its label, shows the new name, and undo brings the old one back', async () => {
    await createTree()
    const answer = await store.execute(renameTree, { name: '  Familie Visser ', previous: 'Familie Jansen' })
    expect(answer?.changeCount).toBe(1)
    await expect.poll(() => store.tree?.name).toBe('Familie Visser')
    expect(await store.tree!.db.query("SELECT command_type, command_label, before_json, after_json FROM changes")).toEqual([
      {
        command_type: 'tree.rename',
        command_label: 'Stamboom hernoemd: Familie Jansen → Familie Visser',
        before_json: '{"value":"Familie Jansen","key":"tree_name"}',
        after_json: '{"value":"Familie Visser","key":"tree_name"}',
      },
    ])
    await store.bus!.undo()
    await expect.poll(() => store.tree?.name).toBe('Familie Jansen')
  })

  it('refuses an empty name with the error toast and changes nothing', async () => {
    const shown = vi.spyOn(toast, 'error')
    await createTree()
    expect(await store.execute(renameTree, { name: '   ', previous: 'Familie Jansen' })).toBeNull()
    expect(shown).toHaveBeenCalledWith('Er ging iets mis: tree name must not be empty', expect.anything())
    expect(await store.tree!.db.query('SELECT * FROM changes')).toEqual([])
  })
})

describe('an earlier moment', () => {
  it('blocks every command with the read-only text while shown, and commands work again after it', async () => {
    const info = vi.spyOn(toast, 'info')
    await createTree()
    await store.execute(renameTree, { name: 'Familie Visser', previous: 'Familie Jansen' })
    expect(await store.viewAt(0, 'Begin')).toBe(true)
    expect(await store.tree!.db.query("SELECT value FROM meta WHERE key = 'tree_name'")).toEqual([{ value: 'Familie Jansen' }])
    expect(store.refuseWrite()).toBe(true)
    expect(await store.execute(renameTree, { name: 'Familie Bakker', previous: 'Familie Visser' })).toBeNull()
    expect(info).toHaveBeenLastCalledWith(i18n.global.t('version.readOnly'))
    await store.exitView()
    expect(store.viewing).toBeNull()
    expect((await store.execute(renameTree, { name: 'Familie Bakker', previous: 'Familie Visser' }))?.changeCount).toBe(1)
  })

  it('leaves no copy of the past on disk after the view ends, the tree closes, or a view cannot be made', async () => {
    await createTree()
    const { path } = store.tree!
    await store.execute(renameTree, { name: 'Familie Visser', previous: 'Familie Jansen' })
    expect(await store.viewAt(0, 'Begin')).toBe(true)
    expect(await store.viewAt(1, 'Hernoemd')).toBe(true)
    expect(viewCopies(path).filter((name) => name.endsWith('.sqlite'))).toHaveLength(1)
    await store.exitView()
    expect(viewCopies(path)).toEqual([])
    await store.tree!.db.executeBatch([changeRow({ table: 'meta', rowId: 'bulk:1', op: 'bulk' })])
    expect(await store.viewAt(0, 'Begin')).toBe(false)
    expect(viewCopies(path)).toEqual([])
    expect(await store.viewAt(2, 'Import')).toBe(true)
    await store.close()
    expect(viewCopies(path)).toEqual([])
  })

  it('deletes view copies left by a run that ended while viewing when the tree opens', async () => {
    await createTree()
    const { path } = store.tree!
    await store.close()
    mkdirSync(join(path, 'backups'), { recursive: true })
    writeFileSync(join(path, 'backups', 'view-2026-12-16T10-00-00-000Z.sqlite'), '')
    expect(await store.openPath(path)).toBe(true)
    expect(viewCopies(path)).toEqual([])
  })

  it('runs nothing without a tree', async () => {
    await expect(store.execute(renameTree, { name: 'x', previous: 'y' })).rejects.toThrow('no tree open')
  })
})

describe('the reference person', () => {
  it('shows what the newest read found when an older read answers last', async () => {
    await createTree()
    const person = async (given: string) => (await store.execute(createPerson, { sex: 'F', name: { given, surname: 'Jansen' } }))!.result
    const anna = await person('Anna')
    await expect.poll(() => store.referenceId).toBeNull()
    const late = holdNextRead(store.tree!.db, 'reference_person_id')

    // The read after this change finds no reference person, and answers after the next one.
    await person('Bert')
    await store.execute(setReference, { personId: anna })
    await expect.poll(() => late.held()).toBe(true)
    await new Promise((resolve) => setTimeout(resolve, 500))
    expect(store.referenceId).toBe(anna)
  })
})
