// Text widths as the web view draws them, for fitting fan labels on screen and in files.
import { estimateTextWidth, type TextMeasure } from '../fan/fanLabels'

let measure: TextMeasure | null = null

/** The canvas's measure in the panel's font; the character estimate where there is no canvas. */
export function canvasTextMeasure(): TextMeasure {
  if (measure) return measure
  const context = typeof document === 'undefined' ? null : document.createElement('canvas').getContext('2d')
  if (!context) return (measure = (text, size) => estimateTextWidth(text, size, 600))
  let font = ''
  measure = (text, size, weight) => {
    const wanted = `${weight} ${size}px Geist, system-ui, sans-serif`
    // Setting the font is the slow part of a measure; labels ask for few sizes.
    if (wanted !== font) context.font = font = wanted
    return context.measureText(text).width
  }
  return measure
}
