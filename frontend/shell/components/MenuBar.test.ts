// @vitest-environment jsdom
import { composeFeatures } from '@/shell/composition'
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { i18n, setInterfaceLanguage } from '@/i18n'
import type { OpenTree } from '@/tree/manager/TreeManager'
import { useTreeStore } from '@/tree/stores/tree'
import MenuBar from './MenuBar.vue'

// The features contribute their actions, panels and pages as at start.
composeFeatures()

beforeEach(() => {
  vi.stubGlobal('matchMedia', () => ({ matches: false, addEventListener: () => {}, removeEventListener: () => {} }))
  localStorage.clear()
  setActivePinia(createPinia())
})

async function mountWithTree(language: string, persons: number) {
  setInterfaceLanguage(language)
  useTreeStore().tree = { name: 'Jansen', path: '/trees/Jansen.verdalin', db: { query: async () => [{ n: persons }] } } as unknown as OpenTree
  const wrapper = mount(MenuBar, { global: { plugins: [i18n] } })
  await flushPromises()
  return wrapper
}

describe('the tree line of the menu bar', () => {
  it.each([
    ['nl', 1234, 'Jansen.verdalin · 1.234 personen'],
    ['en', 1234, 'Jansen.verdalin · 1,234 people'],
    ['fy', 1234, 'Jansen.verdalin · 1.234 persoanen'],
  ])('in %s with %d persons reads %s', async (language, persons, line) => {
    const wrapper = await mountWithTree(language, persons)
    expect(wrapper.text()).toContain(line)
  })

  it('is not there without an open tree', () => {
    setInterfaceLanguage('en')
    const wrapper = mount(MenuBar, { global: { plugins: [i18n] } })
    expect(wrapper.text()).not.toContain('.verdalin')
    expect(wrapper.findAll('[data-tour^=menu-]').map((trigger) => trigger.text())).toEqual(['File', 'Edit', 'View', 'Person', 'Go to', 'Tools', 'AI', 'Window', 'Help'])
  })
})
