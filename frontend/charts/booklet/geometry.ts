// Where a booklet page's boxes stand (millimetres): one column per generation, each
// box centred in its band, with elbow links from a child to its parents.
import type { BookletPage, BookletSlot } from './paginate'

export interface BookletArea {
  x: number
  y: number
  w: number
  h: number
}

export interface BookletBox {
  slot: BookletSlot
  x: number
  y: number
  w: number
  h: number
}

export interface BookletLink {
  x1: number
  y1: number
  x2: number
  y2: number
}

/** The drawing area of an A4 page below its heading. */
export const bookletArea: Readonly<BookletArea> = { x: 10, y: 28, w: 190, h: 245 }

const columnGap = 8
const maxBoxHeight = 20

export function bookletPageGeometry(page: BookletPage, perPage: number, area: BookletArea = bookletArea): { boxes: BookletBox[]; links: BookletLink[] } {
  const columnWidth = (area.w - columnGap * (perPage - 1)) / perPage
  const boxes = page.slots.map((slot): BookletBox => {
    const band = area.h / 2 ** slot.row
    const h = Math.min(band - 2, maxBoxHeight)
    return { slot, x: area.x + slot.row * (columnWidth + columnGap), y: area.y + band * (slot.index + 0.5) - h / 2, w: columnWidth, h }
  })
  const byNumber = new Map(boxes.map((box) => [box.slot.number, box]))
  const links: BookletLink[] = []
  for (const box of boxes) {
    const child = box.slot.row > 0 ? byNumber.get(Math.floor(box.slot.number / 2)) : undefined
    if (child) links.push({ x1: child.x + child.w, y1: child.y + child.h / 2, x2: box.x, y2: box.y + box.h / 2 })
  }
  return { boxes, links }
}
