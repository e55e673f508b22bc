// The SVG map's route lines as elements kept outside the component's rendering. A step of
// the time slider touches only the lines that changed: a line that stays keeps its element,
// and the element of a line that left is taken by one that came, so the browser makes or
// drops elements only when the number of lines changes. Flows are all of one colour and
// opacity, so their order does not show and a flow that stays keeps its place; persons'
// lines have their own colours and are put in their order. A line's name is an attribute,
// written when the lines rest rather than in each step of a moving slider: a frame shows no
// names, and the slider passes over most lines before anyone could hear them. Lines at rest
// are always all named. Its tip, a title child that the browser styles and keeps apart, is
// made only for the line under the pointer and follows each step at once.
import type { RoutePath } from './routePaths'

const svgNamespace = 'http://www.w3.org/2000/svg'

interface DrawnLine {
  element: SVGPolylineElement
  path: RoutePath | null
  /** The name the element carries, which lags behind the path's tip while the lines move. */
  name: string | null
}

export interface RouteLayer {
  /** Draws the lines; at rest it names them too. */
  draw(paths: readonly RoutePath[]): void
  /** Whether the lines are on the move; coming to rest names the lines drawn. */
  setMoving(moving: boolean): void
  /** The line an event inside the layer landed on. */
  pathAt(target: EventTarget | null): RoutePath | null
}

function lineElement(): DrawnLine {
  return { element: document.createElementNS(svgNamespace, 'polyline'), path: null, name: null }
}

function show(line: DrawnLine, path: RoutePath): void {
  const was = line.path
  if (was === path) return
  if (was?.points !== path.points) line.element.setAttribute('points', path.points)
  if (was?.color !== path.color) line.element.setAttribute('stroke', path.color)
  if (was?.width !== path.width) line.element.setAttribute('stroke-width', String(path.width))
  if (was?.opacity !== path.opacity) line.element.setAttribute('stroke-opacity', String(path.opacity))
  if (was?.properties.c !== path.properties.c) line.element.setAttribute('data-c', String(path.properties.c))
  if (was?.tip !== path.tip && line.element.firstChild) line.element.firstChild.textContent = path.tip
  line.path = path
}

function giveName(line: DrawnLine): void {
  const tip = line.path!.tip
  if (line.name === tip) return
  line.element.setAttribute('aria-label', tip)
  line.name = tip
}

function showTip(line: DrawnLine): void {
  const title = document.createElementNS(svgNamespace, 'title')
  title.textContent = line.path!.tip
  line.element.replaceChildren(title)
}

function putInOrder(group: SVGGElement, elements: readonly Element[]): void {
  let before: Element | null = null
  for (const element of elements) {
    const expected: ChildNode | null = before ? before.nextSibling : group.firstChild
    if (element !== expected) group.insertBefore(element, expected)
    before = element
  }
}

// Lines that left, by width: a line that comes takes one of its own width where there is
// one, since the browser works out a line's style again when its width changes but not
// when only its points do.
function freeByWidth(lines: readonly DrawnLine[]): Map<number, DrawnLine[]> {
  const free = new Map<number, DrawnLine[]>()
  for (const line of lines) {
    const width = line.path!.width
    const same = free.get(width)
    if (same) same.push(line)
    else free.set(width, [line])
  }
  return free
}

/**
 * Draws into the group. What all lines share (no fill, round ends and joins, the pointer)
 * is set once on the group and inherited: a line whose width changes then has its style
 * worked out from fewer attributes of its own.
 */
export function routeLayer(group: SVGGElement): RouteLayer {
  group.setAttribute('fill', 'none')
  group.setAttribute('stroke-linecap', 'round')
  group.setAttribute('stroke-linejoin', 'round')
  group.classList.add('cursor-pointer')
  let drawn = new Map<string, DrawnLine>()
  const lineOf = new WeakMap<Element, DrawnLine>()
  const lineAt = (target: EventTarget | null) => {
    const element = target instanceof Element ? target.closest('polyline') : null
    return element ? lineOf.get(element) : undefined
  }
  group.addEventListener('pointerover', (event) => {
    const line = lineAt(event.target)
    if (line?.path) showTip(line)
  })
  group.addEventListener('pointerout', (event) => lineAt(event.target)?.element.replaceChildren())
  let moving = false
  const nameAll = () => {
    for (const line of drawn.values()) giveName(line)
  }
  return {
    draw(paths) {
      const kept = new Map<string, DrawnLine>()
      const coming: RoutePath[] = []
      for (const path of paths) {
        const line = drawn.get(path.key)
        if (line) {
          show(line, path)
          kept.set(path.key, line)
        } else coming.push(path)
      }
      const free = freeByWidth([...drawn].filter(([key]) => !kept.has(key)).map(([, line]) => line))
      const unmatched: RoutePath[] = []
      for (const path of coming) {
        const line = free.get(path.width)?.pop()
        if (!line) {
          unmatched.push(path)
          continue
        }
        show(line, path)
        kept.set(path.key, line)
      }
      const rest = [...free.values()].flat()
      for (const path of unmatched) {
        let line = rest.pop()
        if (!line) {
          line = lineElement()
          lineOf.set(line.element, line)
          group.append(line.element)
        }
        show(line, path)
        kept.set(path.key, line)
      }
      for (const line of rest) line.element.remove()
      drawn = kept
      if (paths.some((path) => path.properties.c >= 0)) putInOrder(group, paths.map((path) => kept.get(path.key)!.element))
      if (!moving) nameAll()
    },
    setMoving(on) {
      moving = on
      if (!on) nameAll()
    },
    pathAt(target) {
      return lineAt(target)?.path ?? null
    },
  }
}
