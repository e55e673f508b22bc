// A chart's SVG as a PDF: one page or tiles, each rendered at 200 dpi, with the title on
// every page in an embedded Unicode font.
import { choosePdfPlan, type Paper } from './pdfPlan'
import { pdfWithFont } from './pdfFont'
import { addPngStreamFormat, pngStreamBytes, pngStreamFormat } from './pdfPngStream'
import { canvasToPng, svgToImage, whiteCanvas } from './svgRaster'
import { svgSize } from './svgText'

const dotsPerMm = 200 / 25.4

export async function svgToPdf(svg: string, { paper, title }: { paper: Paper; title: string }): Promise<Uint8Array> {
  const { jsPDF } = await import('jspdf')
  addPngStreamFormat(jsPDF.API)
  const image = await svgToImage(svg)
  const { w, h } = svgSize(svg)
  const plan = choosePdfPlan(w, h, paper)
  const doc = await pdfWithFont({ orientation: plan.orientation, unit: 'mm', format: paper })
  for (const [index, tile] of plan.tiles.entries()) {
    if (index > 0) doc.addPage(paper, plan.orientation)
    const { canvas, context } = whiteCanvas(Math.max(1, Math.round(tile.wMm * dotsPerMm)), Math.max(1, Math.round(tile.hMm * dotsPerMm)), { opaque: true })
    context.drawImage(image, tile.sx, tile.sy, tile.sw, tile.sh, 0, 0, canvas.width, canvas.height)
    doc.setFontSize(11)
    doc.setTextColor(40)
    doc.text(title, 10, 15, { maxWidth: plan.pageW - 20 })
    const png = await canvasToPng(canvas)
    const stream = pngStreamBytes(png)
    if (stream) doc.addImage(stream, pngStreamFormat, tile.x, tile.y, tile.wMm, tile.hMm, `tile${index}`)
    else doc.addImage(png, 'PNG', tile.x, tile.y, tile.wMm, tile.hMm, undefined, 'FAST')
    doc.setFontSize(9)
    doc.setTextColor(120)
    doc.text(tile.label, plan.pageW - 10, plan.pageH - 8, { align: 'right' })
  }
  return new Uint8Array(doc.output('arraybuffer'))
}
