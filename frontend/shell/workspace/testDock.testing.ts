// A real dock without a framework, for tests of what is built into it.
import { createDockview, type DockviewApi, type SerializedDockview } from 'dockview-vue'
import { panelViews } from './panelRegistry'

/** jsdom measures nothing, so the dock's watch on its size has nothing to report. */
class SilentResizeObserver {
  observe(): void {}
  unobserve(): void {}
  disconnect(): void {}
}

export function silenceResizeObserver(): void {
  globalThis.ResizeObserver ??= SilentResizeObserver
}

export function createTestDock(): DockviewApi {
  silenceResizeObserver()
  const element = document.createElement('div')
  document.body.append(element)
  const dock = createDockview(element, {
    createComponent: () => {
      const content = document.createElement('div')
      return { element: content, init: () => {} }
    },
  })
  dock.layout(1200, 800)
  return dock
}

/** Gives the listed panels that have none a view for the test's duration, as their owners will; returns the undo. */
export function pretendBuilt(ids: readonly string[]): () => void {
  const stood = ids.filter((id) => !panelViews.has(id))
  for (const id of stood) panelViews.contribute(id, async () => ({ render: () => null }), 'a test')
  return () => stood.forEach((id) => panelViews.withdraw(id))
}

interface Leaf {
  type: 'leaf'
  data: { id: string; views: string[]; activeView?: string }
}
interface Branch {
  type: 'branch'
  data: Node[]
}
type Node = Leaf | Branch

/** The groups' tabs, depth first: [['persons'], ['card'], ['family', 'timeline']]. */
export function groupTabs(layout: SerializedDockview): string[][] {
  const found: string[][] = []
  const walk = (node: Node) => (node.type === 'leaf' ? found.push(node.data.views) : node.data.forEach(walk))
  walk(layout.grid.root as Node)
  return found
}
