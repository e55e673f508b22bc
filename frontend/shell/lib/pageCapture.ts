// A picture of part of the page as the user sees it, for the feedback report and the
// help assistant.
import { toCanvas } from 'html-to-image'

const snapAttribute = 'data-snap-scroll'

export interface PageCaptureOptions {
  /** Leaves out an element and what it holds. */
  leaveOut?: (element: HTMLElement) => boolean
}

/**
 * Scrolled panels are marked and their children shifted by the scroll offsets in a
 * temporary rule, so the rendered copy (which does not scroll) shows what is on screen.
 */
export async function capturePage(root: HTMLElement, options: PageCaptureOptions = {}): Promise<HTMLCanvasElement> {
  const style = document.createElement('style')
  const marked: Element[] = []
  const rules: string[] = []
  for (const element of root.querySelectorAll('*')) {
    if (element.scrollLeft === 0 && element.scrollTop === 0) continue
    const index = marked.length
    element.setAttribute(snapAttribute, String(index))
    marked.push(element)
    rules.push(`[${snapAttribute}="${index}"] > * { translate: ${-element.scrollLeft}px ${-element.scrollTop}px; }`)
  }
  style.textContent = rules.join('\n')
  const { leaveOut } = options
  try {
    if (rules.length > 0) document.head.appendChild(style)
    return await toCanvas(root, {
      pixelRatio: 1,
      cacheBust: true,
      ...(leaveOut ? { filter: (node: HTMLElement) => !(node instanceof HTMLElement && leaveOut(node)) } : {}),
    })
  } finally {
    style.remove()
    for (const element of marked) element.removeAttribute(snapAttribute)
  }
}
