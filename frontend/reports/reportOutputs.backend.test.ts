// Every report of the catalogue on the rich tree, in every output form: well-formed HTML,
// nothing of a hostile name let loose, nothing of a living person shown, and the text and
// CSV forms carrying the same table.
import { beforeEach, describe, expect, it } from 'vitest'
import type { ReportDocument, TableBlock } from './document/reportDocument'
import { buildReport, listReports } from './index'
import { clipboardForms, printMarkup, reportCsv, reportDocumentHtml, reportText } from './render'
import type { ReportParams } from './settings/reportContext'
import { useSceneTree } from './testing/backendScene'
import { htmlParserErrors, readCsv } from './testing/outputChecks'
import { settingsWith } from './testing/reportPersons'
import { hostileSurname, livingDetails, livingNames, richTree } from './testing/richTree'

const tree = useSceneTree()
const now = new Date('2026-06-01T00:00:00Z')
const displays = ['label', 'name', 'omit'] as const
const builds: { subject: string | null; params: ReportParams }[] = [
  { subject: 'S', params: { generations: 4, ancestorId: 'FFF', surname: 'de Vries' } },
  { subject: 'C3', params: { generations: 4, surname: hostileSurname } },
  { subject: 'G2', params: { generations: 4, ancestorId: 'S', surname: 'Levend' } },
  { subject: 'GG1', params: { generations: 4, ancestorId: 'S', surname: 'Nu' } },
]

interface Rendered {
  document: ReportDocument
  forms: Record<string, string>
}

async function renderAll(display: (typeof displays)[number]): Promise<Rendered[]> {
  const settings = settingsWith({ photos: true, certainty: true, privacy: { enabled: true, livingWithinYears: 110, deceasedWithinYears: 0, display } })
  const photoUrl = (name: string) => `asset://localhost/tree/media/${name}`
  const rendered: Rendered[] = []
  for (const { subject, params } of builds) {
    for (const definition of listReports()) {
      const document = await buildReport(tree.db(), definition.id, { settings, now, personId: subject, params })
      const copy = clipboardForms(document, { footnotes: 'Bronnen', index: 'Index' })
      rendered.push({
        document,
        forms: { html: reportDocumentHtml(document, settings, { photoUrl }), print: printMarkup(document, settings, { photoUrl }), copyHtml: copy['text/html'], text: copy['text/plain'], csv: reportCsv(document) },
      })
    }
  }
  return rendered
}

/** The right-to-left controls that are not closed in by an isolate of the renderers. */
const looseBidi = (text: string) => text.replace(/\u2068[^\u2068\u2069]*\u2069/g, '').match(/[\u202a-\u202e]/g) ?? []

describe('the reports of the catalogue in every output form', () => {
  beforeEach(() => richTree().write(tree.db()))

  it.each(displays)('show nothing of a living person but, with display "name", the name (display %s)', async (display) => {
    for (const { document, forms } of await renderAll(display)) {
      // The privacy overview names everyone: it is the list of whom the filter protects.
      const forbidden = display === 'name' || document.id === 'ovPrivacy' ? livingDetails : [...livingDetails, ...livingNames]
      for (const [form, output] of Object.entries(forms)) {
        for (const text of forbidden) expect(output.includes(text), `${document.id} (${form}) shows ${text}`).toBe(false)
      }
    }
  })

  it('escape every text, double-quote every attribute, isolate right-to-left names and draw no photo from outside the media folder', async () => {
    const rendered = await renderAll('label')
    const hostileShown = rendered.filter(({ forms }) => forms.html.includes('&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;'))
    expect(hostileShown.map(({ document }) => document.id)).toEqual(expect.arrayContaining(['personSheet', 'familySheet', 'descendants', 'everyone', 'index', 'surnameGenealogy', 'surnameLine']))
    for (const { document, forms } of rendered) {
      for (const form of ['html', 'print', 'copyHtml'] as const) {
        const html = forms[form]
        expect(html, `${document.id} (${form})`).not.toMatch(/<script|<b>/)
        // Every attribute of every tag is written name="value".
        for (const tag of html.match(/<[a-z][^>]*>/g) ?? []) expect(tag, `${document.id} (${form})`).toMatch(/^<[a-z0-9]+(\s[a-z-]+="[^"]*")*>$/)
        expect(html).not.toContain('/media/..')
      }
      for (const [form, output] of Object.entries(forms)) expect(looseBidi(output), `${document.id} (${form})`).toEqual([])
      expect(htmlParserErrors(forms.html), document.id).toEqual([])
    }
  })

  it('carry the same table in the text and the CSV forms', async () => {
    let compared = 0
    for (const { document, forms } of await renderAll('name')) {
      const first = document.blocks.find((block): block is TableBlock => block.kind === 'table')
      if (!first) {
        expect(forms.csv).toBe('')
        continue
      }
      const csvRows = readCsv(forms.csv)
      // A table without head still has its (empty) head line.
      expect(csvRows, document.id).toEqual([first.head.length > 0 ? first.head : [''], ...first.rows])
      const textLines = forms.text.split('\n')
      for (const row of first.head.length > 0 ? csvRows : csvRows.slice(1)) expect(textLines, document.id).toContain(row.join('\t'))
      compared++
    }
    // everyone, index and the name list for each subject, and the family sheets with children
    expect(compared).toBeGreaterThanOrEqual(14)
  })
})
