// The font of the PDF's own texts: DejaVu Sans covers Latin, Greek and Cyrillic, so a
// title names anyone in their own letters. Fetched with the PDF library, on first use.
import type { jsPDF, jsPDFOptions } from 'jspdf'
import fontUrl from '@dejavu/DejaVuSans.ttf?url'
import { binaryText } from './binaryText'

export const pdfFontName = 'DejaVuSans'

let loaded: Promise<string> | null = null

/** The font file as base64, the form the PDF library takes it in. */
export function pdfFontBase64(): Promise<string> {
  loaded ??= fetch(fontUrl)
    .then(async (answer) => {
      if (!answer.ok) throw new Error('font')
      return btoa(binaryText(new Uint8Array(await answer.arrayBuffer())))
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
