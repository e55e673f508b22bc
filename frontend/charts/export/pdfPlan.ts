// How a chart goes onto paper: one page when it fits at a readable scale, else tiles at
// a fixed scale that overlap a little so they can be glued together.

export type Paper = 'a4' | 'a3'
export type PaperOrientation = 'portrait' | 'landscape'

export interface PdfTile {
  /** 1-based, row by row. */
  page: number
  col: number
  row: number
  /** The part of the chart, in chart pixels. */
  sx: number
  sy: number
  sw: number
  sh: number
  /** Its place on the page, in mm. */
  x: number
  y: number
  wMm: number
  hMm: number
  label: string
}

export interface PdfPlan {
  paper: Paper
  orientation: PaperOrientation
  pageW: number
  pageH: number
  /** mm per chart pixel. */
  scale: number
  cols: number
  rows: number
  single: boolean
  tiles: PdfTile[]
}

const paperSizes: Record<Paper, [number, number]> = { a4: [210, 297], a3: [297, 420] }
const margin = 10
/** The chart starts under the title band. */
const chartTop = 22
const labelBand = 7
/** Below this scale a chart is tiled at this scale. */
const tileScale = 0.22
const largestScale = 0.5
const overlap = 8

function tilesAlong(length: number, available: number): number {
  return length <= available ? 1 : Math.ceil((length - overlap) / (available - overlap))
}

export function planPdfPages(w: number, h: number, paper: Paper, orientation: PaperOrientation): PdfPlan {
  const [short, long] = paperSizes[paper]
  const [pageW, pageH] = orientation === 'portrait' ? [short, long] : [long, short]
  const s = pageW - 2 * margin
  const c = pageH - chartTop - labelBand - margin
  const fit = Math.min(s / w, c / h)
  if (fit >= tileScale) {
    const scale = Math.min(fit, largestScale)
    const wMm = w * scale
    const hMm = h * scale
    const tile: PdfTile = { page: 1, col: 0, row: 0, sx: 0, sy: 0, sw: w, sh: h, x: margin + (s - wMm) / 2, y: chartTop, wMm, hMm, label: '1/1' }
    return { paper, orientation, pageW, pageH, scale, cols: 1, rows: 1, single: true, tiles: [tile] }
  }
  const d = w * tileScale
  const f = h * tileScale
  const cols = tilesAlong(d, s)
  const rows = tilesAlong(f, c)
  const tiles: PdfTile[] = []
  for (let row = 0; row < rows; row++) {
    for (let col = 0; col < cols; col++) {
      const left = col * (s - overlap)
      const top = row * (c - overlap)
      const wMm = Math.min(s, d - left)
      const hMm = Math.min(c, f - top)
      const page = row * cols + col + 1
      tiles.push({
        page,
        col,
        row,
        sx: left / tileScale,
        sy: top / tileScale,
        sw: wMm / tileScale,
        sh: hMm / tileScale,
        x: margin,
        y: chartTop,
        wMm,
        hMm,
        label: `${page}/${cols * rows}`,
      })
    }
  }
  return { paper, orientation, pageW, pageH, scale: tileScale, cols, rows, single: false, tiles }
}

/** The plan with fewer tiles; on a tie the larger scale, then landscape for a wide chart. */
export function choosePdfPlan(w: number, h: number, paper: Paper): PdfPlan {
  const width = Math.max(1, w)
  const height = Math.max(1, h)
  const landscape = planPdfPages(width, height, paper, 'landscape')
  const portrait = planPdfPages(width, height, paper, 'portrait')
  if (landscape.tiles.length !== portrait.tiles.length) return landscape.tiles.length < portrait.tiles.length ? landscape : portrait
  if (landscape.scale !== portrait.scale) return landscape.scale > portrait.scale ? landscape : portrait
  return width >= height ? landscape : portrait
}
