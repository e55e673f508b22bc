// The paper a decorative tree is printed on: one A4 page when the drawing fits it at a
// readable scale, else A3.
import { choosePdfPlan, type Paper } from '../export/pdfPlan'
import { svgSize } from '../export/svgText'

export function decorativePaper(svg: string): Paper {
  const { w, h } = svgSize(svg)
  return choosePdfPlan(w, h, 'a4').single ? 'a4' : 'a3'
}
