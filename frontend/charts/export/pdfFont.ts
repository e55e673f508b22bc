// The font of the PDF's own texts: DejaVu Sans covers Latin, Greek and Cyrillic, so a
// title names anyone in their own letters. Fetched with the PDF library, on first use.
import type { jsPDF, jsPDFOptions } from 'jspdf'
import fontUrl from '@dejavu/DejaVuSans.ttf?url'

export const pdfFontName = 'DejaVuSans'

let loaded: Promise<string> | null = null

function base64Of(bytes: Uint8Array): string {
  let text = ''
  const step = 0x8000
  for (let i = 0; i < bytes.length; i += step) text += String.fromCharCode(...bytes.subarray(i, i + step))
  return btoa(text)
}

/** The font file as base64, the form the PDF library takes it in. */
export function pdfFontBase64(): Promise<string> {
  loaded ??= fetch(fontUrl)
    .then(async (answer) => {
      if (!answer.ok) throw new Error('font')
      return base64Of(new Uint8Array(await answer.arrayBuffer()))
    })
    .catch((failure: unknown) => {
      loaded = null
      throw failure
    })
  return loaded
}

/** A new document in the PDF library, loaded on first use, writing in the embedded font. */
export async function pdfWithFont(options: jsPDFOptions): Promise<jsPDF> {
  const [{ jsPDF }, font] = await Promise.all([import('jspdf'), pdfFontBase64()])
  const doc = new jsPDF(options)
  doc.addFileToVFS(`${pdfFontName}.ttf`, font)
  doc.addFont(`${pdfFontName}.ttf`, pdfFontName, 'normal', 'normal', 'Identity-H')
  doc.setFont(pdfFontName, 'normal')
  return doc
}
