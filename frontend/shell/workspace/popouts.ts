// Pop-out groups: a group of the dock in a window of its own. The docking library
// moves the group; this keeps each window looking like the main one, marks every close
// so the window shell destroys the window at once, and folds windows that were saved
// on a monitor that is gone back into the main window.
import type { DockviewApi, DockviewGroupPanel, IDockviewPanel } from 'dockview-vue'
import { invokePlugin } from '../platform/channel'

export const popoutAddress = '/popout.html'
/** The title that makes the window shell destroy a pop-out at once. */
export const closeMarkerTitle = 'verdalin:close-popout'
/** How much of a window must lie on a monitor, each way, to count as on screen. */
const onScreenMinimum = 80

export interface ScreenRect {
  left: number
  top: number
  width: number
  height: number
}

export function popOutPanel(dock: DockviewApi, panel: IDockviewPanel): Promise<boolean> {
  return dock.addPopoutGroup(panel, { popoutUrl: popoutAddress })
}

/** Closes the pop-out window that holds the group; the group then returns. */
export function popInGroup(group: DockviewGroupPanel): void {
  if (group.api.location.type !== 'popout') return
  group.api.location.getWindow().close()
}

const wrapped = new WeakSet<Window>()

/** Every later close of the window first sets the close marker title. */
export function wrapPopoutClose(popout: Window): void {
  if (wrapped.has(popout)) return
  wrapped.add(popout)
  const close = popout.close.bind(popout)
  popout.close = () => {
    try {
      popout.document.title = closeMarkerTitle
    } catch {
      // The window is already going away.
    }
    close()
  }
}

const isMirrored = (name: string) => name === 'class' || name === 'style' || name === 'lang' || name.startsWith('data-')

/** Copies the look of the main page's root element (theme, tokens, font, zoom) onto a pop-out's. */
export function mirrorRootAttributes(main: Element, popout: Element): void {
  for (const { name } of [...popout.attributes]) if (isMirrored(name) && !main.hasAttribute(name)) popout.removeAttribute(name)
  for (const { name, value } of [...main.attributes])
    if (isMirrored(name) && popout.getAttribute(name) !== value) popout.setAttribute(name, value)
}

interface ShellMonitor {
  position: { x: number; y: number }
  size: { width: number; height: number }
  scaleFactor: number
}

/** The connected monitors in logical pixels; empty when they cannot be had. */
export async function listMonitors(): Promise<ScreenRect[]> {
  try {
    const monitors = await invokePlugin<ShellMonitor[]>('window', 'available_monitors')
    return monitors.map(({ position, size, scaleFactor }) => ({
      left: position.x / scaleFactor,
      top: position.y / scaleFactor,
      width: size.width / scaleFactor,
      height: size.height / scaleFactor,
    }))
  } catch {
    return []
  }
}

export function popoutOnScreen(r: ScreenRect, m: ScreenRect): boolean {
  const across = Math.min(r.left + r.width, m.left + m.width) - Math.max(r.left, m.left)
  const down = Math.min(r.top + r.height, m.top + m.height) - Math.max(r.top, m.top)
  return across >= Math.min(onScreenMinimum, r.width) && down >= Math.min(onScreenMinimum, r.height)
}

// The parts of the dock's layout JSON that folding reads and rewrites.
interface GroupJson {
  id: string
  views: string[]
  activeView?: string
}
interface LeafNode {
  type: 'leaf'
  data: GroupJson
  visible?: boolean
}
interface BranchNode {
  type: 'branch'
  data: GridNode[]
}
type GridNode = LeafNode | BranchNode
interface PopoutJson {
  data?: GroupJson
  grid?: { root: GridNode }
  gridReferenceGroup?: string
  position?: ScreenRect
}
interface LayoutJson {
  grid?: { root?: GridNode }
  activeGroup?: string
  popoutGroups?: PopoutJson[]
}

function leaves(node: GridNode | undefined, found: LeafNode[] = []): LeafNode[] {
  if (!node) return found
  if (node.type === 'leaf') found.push(node)
  else node.data.forEach((child) => leaves(child, found))
  return found
}

/** A deep copy of JSON data, also of a store's reactive copy. */
export function plainCopy<T>(json: T): T {
  return JSON.parse(JSON.stringify(json)) as T
}

export function hasPopouts(layout: unknown): boolean {
  const groups = (layout as LayoutJson | null)?.popoutGroups
  return Array.isArray(groups) && groups.length > 0
}

/** The layout with every pop-out that lies on no monitor folded back into the main grid. */
export function fitPopoutsToMonitors<T>(layout: T, monitors: ScreenRect[]): T {
  if (!hasPopouts(layout) || monitors.length === 0) return layout
  const fitted = plainCopy(layout) as LayoutJson
  const mainLeaves = leaves(fitted.grid?.root)
  const kept: PopoutJson[] = []
  for (const popout of fitted.popoutGroups ?? []) {
    const { position } = popout
    if (!position || monitors.some((m) => popoutOnScreen(position, m))) {
      kept.push(popout)
      continue
    }
    const groups = popout.grid ? leaves(popout.grid.root).map((leaf) => leaf.data) : popout.data ? [popout.data] : []
    const panelIds = groups.flatMap((group) => group.views)
    if (panelIds.length === 0) continue
    const target =
      mainLeaves.find((leaf) => leaf.data.id === popout.gridReferenceGroup) ??
      mainLeaves.find((leaf) => leaf.visible !== false) ??
      mainLeaves[0]
    if (!target) continue
    for (const id of panelIds) if (!target.data.views.includes(id)) target.data.views.push(id)
    target.data.activeView = groups[0]?.activeView || panelIds[0]
    target.visible = true
    if (groups.some((group) => group.id === fitted.activeGroup)) fitted.activeGroup = target.data.id
  }
  if (kept.length > 0) fitted.popoutGroups = kept
  else delete fitted.popoutGroups
  return fitted as T
}
