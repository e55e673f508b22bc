// The window as the user saw it when asking to report, as a PNG data URL.
import { toPng } from 'html-to-image'

const snapAttribute = 'data-snap-scroll'

/**
 * Scrolled panels are marked and their children shifted by the scroll offsets in a
 * temporary rule, so the rendered copy (which does not scroll) shows what is on screen.
 */
export async function captureScreenshot(root: HTMLElement | null = document.getElementById('app')): Promise<string | null> {
  if (!root) return null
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
  try {
    if (rules.length > 0) document.head.appendChild(style)
    return await toPng(root, { pixelRatio: 1, cacheBust: true })
  } catch {
    return null
  } finally {
    style.remove()
    for (const element of marked) element.removeAttribute(snapAttribute)
  }
}
