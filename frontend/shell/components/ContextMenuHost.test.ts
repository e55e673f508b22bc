// @vitest-environment jsdom
import { mount, type VueWrapper } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { nextTick } from 'vue'
import { i18n } from '@/i18n'
import { useUiStore, type ContextMenuItem } from '../stores/ui'
import ContextMenuHost from './ContextMenuHost.vue'

let host: VueWrapper | null = null

beforeEach(() => {
  vi.stubGlobal('matchMedia', () => ({ matches: false, addEventListener: () => {}, removeEventListener: () => {} }))
  setActivePinia(createPinia())
})

afterEach(() => {
  host?.unmount()
  host = null
})

const entry = (label: string, disabled = false): ContextMenuItem => ({ label, run: vi.fn(), disabled })

async function openWith(items: ContextMenuItem[]) {
  host = mount(ContextMenuHost, { global: { plugins: [i18n] }, attachTo: document.body })
  const ui = useUiStore()
  ui.openMenu({ clientX: 10, clientY: 10 }, items)
  await nextTick()
  await nextTick()
  return ui
}

const focused = () => document.activeElement?.textContent?.trim()
const press = (key: string) => window.dispatchEvent(new KeyboardEvent('keydown', { key, cancelable: true }))

describe('ContextMenuHost', () => {
  it.each([
    ['the first enabled entry has the focus', [], 'Open'],
    ['Arrow Down skips a disabled entry', ['ArrowDown'], 'Unlink'],
    ['Arrow Down on the last enabled entry wraps to the first', ['ArrowDown', 'ArrowDown'], 'Open'],
    ['Arrow Up on the first enabled entry wraps to the last', ['ArrowUp'], 'Unlink'],
  ])('%s', async (_, keys, expected) => {
    await openWith([entry('Disabled', true), entry('Open'), { separator: true }, entry('Also disabled', true), entry('Unlink')])
    for (const key of keys) press(key)
    expect(focused()).toBe(expected)
  })

  it('opens with nothing focused when every entry is disabled, and Escape closes it', async () => {
    const ui = await openWith([entry('A', true), entry('B', true)])
    expect(document.activeElement).toBe(document.body)
    press('Escape')
    expect(ui.contextMenu).toBeNull()
  })

  it('closes before it runs the chosen entry, so the entry may open a new menu', async () => {
    const ui = useUiStore()
    let openDuringRun: unknown = 'not run'
    await openWith([{ label: 'Choose', run: () => (openDuringRun = ui.contextMenu) }])
    ;(document.querySelector('[role=menuitem]') as HTMLButtonElement).click()
    expect(openDuringRun).toBeNull()
  })

  it('closes on a press outside the menu', async () => {
    const ui = await openWith([entry('Open')])
    document.body.dispatchEvent(new Event('pointerdown', { bubbles: true }))
    expect(ui.contextMenu).toBeNull()
  })
})
