// Small helpers of the SVG text every chart file is made from.

/** Text safe inside an element or a double-quoted attribute: no markup, no entity can come from a name. */
export function escapeXml(text: string): string {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;')
}

function rootAttribute(svg: string, name: 'width' | 'height'): number {
  const root = /<svg\b[^>]*>/.exec(svg)?.[0] ?? ''
  const value = new RegExp(`\\s${name}="([\\d.]+)"`).exec(root)?.[1]
  const number = value === undefined ? NaN : Number(value)
  return Number.isFinite(number) && number > 0 ? number : 1
}

/** The size the root element declares; 1 for a missing or zero value, so a plan always has a page. */
export function svgSize(svg: string): { w: number; h: number } {
  return { w: rootAttribute(svg, 'width'), h: rootAttribute(svg, 'height') }
}
