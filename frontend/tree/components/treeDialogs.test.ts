// @vitest-environment jsdom
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { nextTick } from 'vue'
import { toast } from 'vue-sonner'
import { i18n } from '@/i18n'
import { setTransport } from '@/shell/platform/channel'
import { useUiStore } from '@/shell/stores/ui'
import type { TreeDb } from '../TreeDb'
import { renameTree } from '../commands/renameTree'
import { useTreeStore } from '../stores/tree'
import FinderDialog from './FinderDialog.vue'
import type { FinderEntry } from './finderEntries'
import NewTreeDialog from './NewTreeDialog.vue'
import RenameTreeDialog from './RenameTreeDialog.vue'

let pinia: ReturnType<typeof createPinia>
beforeEach(() => {
  pinia = createPinia()
  setActivePinia(pinia)
})
afterEach(() => {
  document.body.innerHTML = ''
  setTransport(null)
})

function show(component: object) {
  return mount(component, { attachTo: document.body, global: { plugins: [pinia, i18n] } })
}

const input = (name: string) => document.querySelector<HTMLInputElement>(`input[name=${name}]`)!
const form = () => document.querySelector('form')!
const text = () => document.body.textContent ?? ''

async function type(name: string, value: string): Promise<void> {
  input(name).value = value
  input(name).dispatchEvent(new Event('input'))
  await nextTick()
}

async function submit(): Promise<void> {
  form().dispatchEvent(new Event('submit'))
  await flushPromises()
}

describe('the rename dialog', () => {
  function openWithTree() {
    const ui = useUiStore()
    const trees = useTreeStore()
    trees.tree = { path: '/t/Jansen.verdalin', name: 'Familie Jansen', db: {} as TreeDb, migrated: [] }
    const execute = vi.fn().mockResolvedValue({ commandId: 'c', result: undefined, changeCount: 1 })
    trees.execute = execute
    ui.renameDialogOpen = true
    show(RenameTreeDialog)
    return { ui, execute }
  }

  it('starts from the shown name and renames with the field as typed', async () => {
    const { ui, execute } = openWithTree()
    await nextTick()
    expect(input('tree-name').value).toBe('Familie Jansen')
    await type('tree-name', ' Familie Visser ')
    await submit()
    expect(execute).toHaveBeenCalledWith(renameTree, { name: ' Familie Visser ', previous: 'Familie Jansen' })
    expect(ui.renameDialogOpen).toBe(false)
  })

  it.each([
    ['the same name with blanks around it', '  Familie Jansen  ', false],
    ['an empty name', '   ', true],
  ])('runs no command for %s', async (_case, typed, staysOpen) => {
    const { ui, execute } = openWithTree()
    await nextTick()
    await type('tree-name', typed)
    await submit()
    expect(execute).not.toHaveBeenCalled()
    expect(ui.renameDialogOpen).toBe(staysOpen)
    expect(text().includes('Geef de stamboom een naam.')).toBe(staysOpen)
  })
})

describe('the new-tree dialog', () => {
  it('shows both errors and creates nothing without a name and a folder', async () => {
    const ui = useUiStore()
    const trees = useTreeStore()
    const create = vi.fn()
    trees.create = create
    ui.newTreeDialogOpen = true
    show(NewTreeDialog)
    await nextTick()
    await submit()
    expect(text()).toContain('Geef de stamboom een naam.')
    expect(text()).toContain('Kies een map waar de stamboom komt te staan.')
    expect(document.activeElement).toBe(input('tree-name'))
    expect(create).not.toHaveBeenCalled()
  })
})

describe('the finder', () => {
  const tree: FinderEntry = { kind: 'tree', path: '/d/Jansen.verdalin', name: 'Jansen.verdalin', folder: '/d', size: 2048, modified: 200 }
  const copy: FinderEntry = {
    kind: 'backup',
    path: '/d/Jansen.verdalin/backups/veiligheidskopie-1.sqlite',
    name: 'veiligheidskopie-1.sqlite',
    folder: '/d/Jansen.verdalin/backups',
    size: 1024,
    modified: 100,
  }
  const other: FinderEntry = { kind: 'tree', path: '/d/Visser.verdalin', name: 'Visser.verdalin', folder: '/d', size: 10, modified: 300 }

  function backendAnswering(answers: Record<string, (args: Record<string, unknown>) => unknown>) {
    const calls: [string, Record<string, unknown>][] = []
    setTransport({
      async call(command, args) {
        calls.push([command, args])
        return answers[command](args) as never
      },
      assetUrl: (path) => path,
    })
    return calls
  }

  const rows = () => [...document.querySelectorAll('tbody tr')]
  const press = (key: string, shiftKey = false) =>
    document.querySelector('[data-testid=finder-dialog]')!.dispatchEvent(new KeyboardEvent('keydown', { key, shiftKey, bubbles: true, cancelable: true }))

  async function openFinder() {
    useUiStore().finderOpen = true
    show(FinderDialog)
    await flushPromises()
  }

  it('lists newest first and deletes a tree with its safety copies after confirmation', async () => {
    const calls = backendAnswering({ finder_scan: () => [copy, tree, other], finder_delete: () => null })
    await openFinder()
    expect(rows().map((row) => row.querySelector('td')!.textContent!.replace(/\s+/g, ' ').trim())).toEqual([
      'Visser.verdalin',
      'Jansen.verdalin',
      'veiligheidskopie-1.sqlite veiligheidskopie',
    ])
    press('Delete', true)
    await nextTick()
    expect(document.querySelector('[role=alertdialog]')).toBeNull()
    rows()[1].dispatchEvent(new Event('click'))
    press('Delete', true)
    await nextTick()
    expect(document.querySelector('[role=alertdialog]')!.textContent).toContain(
      'Boom ‘Jansen.verdalin’ met al zijn media en veiligheidskopieën definitief verwijderen?',
    )
    const confirm = [...document.querySelectorAll('[role=alertdialog] button')].find((b) => b.textContent?.trim() === 'Verwijderen')!
    confirm.dispatchEvent(new Event('click'))
    await flushPromises()
    expect(calls.at(-1)).toEqual(['finder_delete', { path: tree.path }])
    expect(rows()).toHaveLength(1)
  })

  it('drops a pending deletion on Escape and stays open', async () => {
    backendAnswering({ finder_scan: () => [tree] })
    await openFinder()
    rows()[0].dispatchEvent(new Event('click'))
    press('Backspace', true)
    await nextTick()
    press('Escape')
    await nextTick()
    expect(document.querySelector('[role=alertdialog]')).toBeNull()
    expect(useUiStore().finderOpen).toBe(true)
  })

  it('shows an empty list and an error toast when the scan fails', async () => {
    const failed = vi.spyOn(toast, 'error')
    backendAnswering({
      finder_scan: () => {
        throw new Error('no disk')
      },
    })
    await openFinder()
    expect(text()).toContain('Geen stambomen gevonden.')
    expect(failed).toHaveBeenCalledWith('Zoeken is mislukt', expect.objectContaining({ description: 'no disk' }))
  })
})
