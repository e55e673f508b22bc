// @vitest-environment jsdom
import type { DockviewApi } from 'dockview-vue'
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { buildBaseLayout, buildWorkspace } from './layouts'
import { builderPanels, panelRegistry } from './panelRegistry'
import { createTestDock, groupTabs, pretendBuilt } from './testDock.testing'

const translate = (key: string) => `<${key}>`
const everyPanel = [...Object.keys(panelRegistry), ...Object.keys(builderPanels)]

let dock: DockviewApi
let unbuild = () => {}

beforeEach(() => {
  dock = createTestDock()
})
afterEach(() => {
  unbuild()
  dock.dispose()
})

describe('with every panel built', () => {
  beforeEach(() => {
    unbuild = pretendBuilt(everyPanel)
  })

  it.each([
    ['invoeren', [['persons'], ['card'], ['family']], 'family'],
    ['onderzoeken', [['persons'], ['card', 'sources'], ['family'], ['issues']], 'card'],
    ['presenteren', [['persons'], ['card', 'tree', 'timeline']], 'tree'],
  ])('the standard layout %s', (layout, groups, active) => {
    buildBaseLayout(dock, layout, translate)
    expect(groupTabs(dock.toJSON())).toEqual(groups)
    expect(dock.activePanel?.id).toBe(active)
    expect(dock.getPanel('issues')?.title ?? '<validation.title>').toBe('<validation.title>')
  })

  it.each([
    ['invoeren', [['persons'], ['card'], ['family', 'timeline', 'issues']], 'card'],
    ['boom', [['tree'], ['cardTemplates']], 'tree'],
    ['tijdlijn', [['timeline']], 'timeline'],
    ['kaart', [['map']], 'map'],
    ['geschiedenis', [['history'], ['diff'], ['branches']], 'branches'],
    ['an id from an edited file', [['history'], ['diff'], ['branches']], 'branches'],
  ])('the workspace %s', (workspace, groups, active) => {
    buildWorkspace(dock, workspace, translate)
    expect(groupTabs(dock.toJSON())).toEqual(groups)
    expect(dock.activePanel?.id).toBe(active)
  })

  it('titles the checks "Issues" in the data-entry workspace and shows the family there', () => {
    buildWorkspace(dock, 'invoeren', translate)
    expect(dock.getPanel('issues')?.title).toBe('<validation.tabTitle>')
    expect(dock.getPanel('family')?.group.activePanel?.id).toBe('family')
    expect(dock.getPanel('card')?.title).toBe('<tabs.card>')
  })

  it('builds the same arrangement twice in a row, with nothing of what was there before', () => {
    buildWorkspace(dock, 'boom', translate)
    buildWorkspace(dock, 'invoeren', translate)
    const first = groupTabs(dock.toJSON())
    buildWorkspace(dock, 'invoeren', translate)
    expect(groupTabs(dock.toJSON())).toEqual(first)
    expect(dock.getPanel('tree')).toBeUndefined()
  })
})

describe('with only some panels built', () => {
  it('leaves out the others and places what remains without them', () => {
    unbuild = pretendBuilt(['card', 'timeline', 'issues'])
    buildWorkspace(dock, 'invoeren', translate)
    expect(groupTabs(dock.toJSON())).toEqual([['card', 'timeline', 'issues']])
  })

  it('builds an empty dock when none of a workspace’s panels is built', () => {
    dock.addPanel({ id: 'settings', component: 'settingsWindow' })
    buildWorkspace(dock, 'kaart', translate)
    expect(dock.panels).toHaveLength(0)
  })
})
