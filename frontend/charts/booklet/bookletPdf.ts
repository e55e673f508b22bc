// The booklet as an A4 PDF of vector boxes and text: the pedigree pages, then the name
// index, every page with its heading and its number.
import type { jsPDF } from 'jspdf'
import { pdfWithFont } from '../export/pdfFont'
import { bookletPageGeometry, type BookletBox } from './geometry'
import type { Booklet, BookletIndexEntry, BookletPage } from './paginate'

export interface BookletLabels {
  title: string
  /** The word before a page number. */
  page: string
  /** The index pages' heading word. */
  index: string
  continues: (page: number) => string
  from: (page: number) => string
  see: (number: number, page: number) => string
}

// Control characters and halves of a broken surrogate pair cannot be drawn; the
// embedded font draws every other letter.
const undrawable = /[\u0000-\u001f]|[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/g
export const drawable = (text: string) => text.replace(undrawable, '?')

const firstLine = (doc: jsPDF, text: string, width: number): string => (doc.splitTextToSize(drawable(text), width) as string[])[0] ?? ''

function pageFrame(doc: jsPDF, heading: string, number: number, total: number, labels: BookletLabels): void {
  doc.setFontSize(11)
  doc.setTextColor(40)
  doc.text(drawable(heading), 10, 15, { maxWidth: 170 })
  doc.setFontSize(9)
  doc.setTextColor(120)
  doc.text(drawable(`${labels.page} ${number}/${total}`), 200, 290, { align: 'right' })
}

function drawBox(doc: jsPDF, { slot, x, y, w, h }: BookletBox, labels: BookletLabels): void {
  const reference =
    slot.continuesOnPage !== undefined ? labels.continues(slot.continuesOnPage) : slot.seeNumber !== undefined ? labels.see(slot.seeNumber, slot.seePage!) : null
  doc.setDrawColor(reference === null ? 120 : 200)
  doc.rect(x, y, w, h, 'S')
  doc.setTextColor(40)
  doc.setFontSize(8)
  doc.text(String(slot.number), x + 1.5, y + 3.6)
  doc.setFontSize(8.5)
  const name = (doc.splitTextToSize(drawable(slot.name), w - 3) as string[]).slice(0, 2)
  doc.text(name, x + 1.5, y + 7.5)
  doc.setFontSize(7.5)
  if (slot.years) {
    doc.setTextColor(110)
    doc.text(drawable(slot.years), x + 1.5, y + h - 1.5)
  }
  if (reference !== null) {
    doc.setTextColor(40)
    doc.text(drawable(reference), x + w - 1.5, y + h - 1.5, { align: 'right' })
  }
}

function drawPage(doc: jsPDF, page: BookletPage, perPage: number): BookletBox[] {
  const { boxes, links } = bookletPageGeometry(page, perPage)
  doc.setDrawColor(170)
  doc.setLineWidth(0.2)
  for (const { x1, y1, x2, y2 } of links) {
    const middle = (x1 + x2) / 2
    doc.line(x1, y1, middle, y1)
    doc.line(middle, y1, middle, y2)
    doc.line(middle, y2, x2, y2)
  }
  return boxes
}

function drawIndex(doc: jsPDF, entries: readonly BookletIndexEntry[]): void {
  doc.setFontSize(9)
  doc.setTextColor(40)
  entries.forEach((entry, t) => {
    const y = 28 + 5.2 * t
    doc.text(firstLine(doc, entry.years ? `${entry.name} (${entry.years})` : entry.name, 125), 10, y)
    doc.text(firstLine(doc, entry.numbers.join(', '), 50), 140, y)
    doc.text(String(entry.page), 195, y, { align: 'right' })
  })
}

export async function bookletPdf(booklet: Booklet, labels: BookletLabels): Promise<Uint8Array> {
  const doc = await pdfWithFont({ orientation: 'portrait', unit: 'mm', format: 'a4' })
  const total = booklet.pages.length + booklet.indexPages.length
  booklet.pages.forEach((page, at) => {
    if (at > 0) doc.addPage('a4', 'portrait')
    const heading = page.fromPage === null ? labels.title : `${labels.title} · ${labels.from(page.fromPage)} · ${page.rootNumber}`
    pageFrame(doc, heading, page.page, total, labels)
    doc.setLineWidth(0.2)
    for (const box of drawPage(doc, page, booklet.perPage)) drawBox(doc, box, labels)
  })
  booklet.indexPages.forEach((entries, at) => {
    doc.addPage('a4', 'portrait')
    pageFrame(doc, `${labels.title} · ${labels.index}`, booklet.pages.length + at + 1, total, labels)
    drawIndex(doc, entries)
  })
  return new Uint8Array(doc.output('arraybuffer'))
}
