// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { dockHandle, openPanelEvent } from './dockHandle'
import { createTestDock } from './testDock.testing'
import { closeTourPanels, openPanelForTour } from './tourPanels'

// Stands in for the docking area: adds what the open-panel event asks for, after a moment.
function addOnRequest(event: Event): void {
  const id = (event as CustomEvent<string>).detail
  if (id !== 'nonsense') setTimeout(() => dockHandle.value?.addPanel({ id, component: id }), 120)
}

beforeEach(() => {
  vi.useFakeTimers()
  dockHandle.value = createTestDock()
  dockHandle.value.addPanel({ id: 'card', component: 'card' })
  window.addEventListener(openPanelEvent, addOnRequest)
})

afterEach(() => {
  window.removeEventListener(openPanelEvent, addOnRequest)
  dockHandle.value?.dispose()
  dockHandle.value = null
  vi.useRealTimers()
})

describe('panels for the tour', () => {
  it('closes only the panels it opened itself', async () => {
    const dock = dockHandle.value!
    dock.addPanel({ id: 'history', component: 'history' })
    const opening = Promise.all([openPanelForTour('card'), openPanelForTour('timeline')])
    await vi.runAllTimersAsync()
    await opening
    expect(dock.activePanel?.id).toBe('timeline')
    expect(dock.panels.map((panel) => panel.id).sort()).toEqual(['card', 'history', 'timeline'])
    closeTourPanels()
    expect(dock.panels.map((panel) => panel.id).sort()).toEqual(['card', 'history'])
  })

  it('gives up on a panel that never appears after about 1150 ms, remembering nothing', async () => {
    let done = false
    void openPanelForTour('nonsense').then(() => (done = true))
    await vi.advanceTimersByTimeAsync(1100)
    expect(done).toBe(false)
    await vi.advanceTimersByTimeAsync(100)
    expect(done).toBe(true)
    closeTourPanels()
    expect(dockHandle.value!.panels.map((panel) => panel.id)).toEqual(['card'])
  })

  it('does nothing without a dock', async () => {
    dockHandle.value!.dispose()
    dockHandle.value = null
    await expect(openPanelForTour('timeline')).resolves.toBeUndefined()
  })
})
