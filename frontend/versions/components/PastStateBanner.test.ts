// @vitest-environment jsdom
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { i18n } from '@/i18n'
import { useTreeStore, type Viewing } from '@/tree/stores/tree'
import PastStateBanner from './PastStateBanner.vue'

vi.setConfig({ testTimeout: 30_000 })

let treeStore: ReturnType<typeof useTreeStore>
let exitView: ReturnType<typeof vi.fn>
beforeEach(() => {
  setActivePinia(createPinia())
  i18n.global.locale.value = 'en'
  treeStore = useTreeStore()
  exitView = vi.fn(async () => {})
  treeStore.exitView = exitView as unknown as typeof treeStore.exitView
})

const viewing = { seq: 3, label: 'Voor het hernoemen' } as Viewing
function openMenu(): HTMLElement {
  const menu = document.createElement('div')
  menu.setAttribute('role', 'menu')
  return menu
}

const escape = () => window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', cancelable: true }))

describe('the past-state banner', () => {
  it('shows only while a past state is viewed, as a status naming the moment', async () => {
    const wrapper = mount(PastStateBanner, { global: { plugins: [i18n] }, attachTo: document.body })
    expect(wrapper.find('[role=status]').exists()).toBe(false)
    treeStore.viewing = viewing
    await flushPromises()
    expect(wrapper.get('[role=status]').text()).toContain('You are viewing the state after "Voor het hernoemen" — read only.')
    expect(wrapper.text()).toContain('Read only · all editing is disabled')
    await wrapper.get('button').trigger('click')
    expect(exitView).toHaveBeenCalledOnce()
    wrapper.unmount()
  })

  it.each([
    ['a free Escape ends the view', () => {}, 1],
    ['an Escape another part marked handled does not', () => window.addEventListener('keydown', (e) => e.preventDefault(), { once: true, capture: true }), 0],
    ['an Escape that closes an open menu does not', () => document.body.append(openMenu()), 0],
  ])('%s', async (_case, arrange, calls) => {
    document.body.innerHTML = ''
    const wrapper = mount(PastStateBanner, { global: { plugins: [i18n] } })
    treeStore.viewing = viewing
    await flushPromises()
    arrange()
    escape()
    expect(exitView).toHaveBeenCalledTimes(calls)
    wrapper.unmount()
    escape()
    expect(exitView).toHaveBeenCalledTimes(calls)
  })
})
