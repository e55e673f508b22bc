import { describe, expect, it } from 'vitest'
import type { ReportDocument } from '../document/reportDocument'
import { settingsWith } from '../testing/reportPersons'
import { blockHtml, reportDocumentHtml, reportHtml } from './reportHtml'
import { reportCss } from './reportCss'
import { csvCell, reportCsv, toCsv } from './reportCsv'
import { reportText } from './reportText'

const doc = (fields: Partial<ReportDocument>): ReportDocument => ({ id: 'x', title: 'Titel', subtitle: '', blocks: [], footnotes: [], index: [], warnings: [], ...fields })

describe('HTML', () => {
  it('shows angle brackets, ampersands and double quotes literally and leaves the single quote', () => {
    const html = reportHtml(doc({ title: `<b>"Tom" & 'Jerry'</b>`, blocks: [{ kind: 'paragraph', text: '<script>x</script>' }] }))
    expect(html).toContain(`&lt;b&gt;&quot;Tom&quot; &amp; 'Jerry'&lt;/b&gt;`)
    expect(html).toContain('&lt;script&gt;x&lt;/script&gt;')
    expect(html).not.toContain('<script')
  })

  it('sizes cloud items by weight against the largest', () => {
    expect(blockHtml({ kind: 'cloud', items: [{ text: 'a', weight: 1 }, { text: 'b', weight: 1 }] })).toBe(
      '<p class="cloud"><span style="font-size: 2.40em" title="1">a</span> <span style="font-size: 2.40em" title="1">b</span></p>',
    )
    expect(blockHtml({ kind: 'cloud', items: [{ text: 'a', weight: 1 }, { text: 'b', weight: 3 }] })).toContain('font-size: 1.33em')
  })

  it('writes a table without head as a body alone', () => {
    expect(blockHtml({ kind: 'table', head: [], rows: [['a', 'b']] })).toBe('<table><tbody><tr><td>a</td><td>b</td></tr></tbody></table>')
  })

  it.each([
    ['no photoUrl', undefined, false],
    ['a photoUrl that gives nothing', () => null, false],
    ['a photoUrl with an address', (name: string) => `asset://m/${name}"x`, true],
  ])('draws an entry photo only with an address: %s', (_, photoUrl, drawn) => {
    const html = blockHtml({ kind: 'entry', number: '1', personId: 'p', name: 'Jan', remark: 'zie nr. 4', lines: ['* 1850'], notes: ['n'], photo: 'a.jpg' }, photoUrl)
    expect(html.includes('<img')).toBe(drawn)
    if (drawn) expect(html).toContain('<img src="asset://m/a.jpg&quot;x" alt="">')
    expect(html).toContain('<div class="name">Jan<span class="remark">zie nr. 4</span></div><p class="line">* 1850</p><p class="note">n</p>')
  })

  it('labels the footnotes of a standalone file by the report language', () => {
    const footnoted = doc({ footnotes: ['Bron A'] })
    expect(reportDocumentHtml(footnoted, settingsWith({ locale: 'en' }))).toContain('<h2>Sources</h2>')
    expect(reportDocumentHtml(footnoted, settingsWith())).toContain('<h2>Bronnen</h2>')
    expect(reportDocumentHtml(footnoted, settingsWith())).toMatch(/^<!doctype html><html lang="nl"><head><meta charset="utf-8"><title>Titel<\/title><style>/)
  })

  it('writes the index with its numbers', () => {
    const html = reportHtml(doc({ index: [{ name: 'Bakker, Anna', sortKey: 'bakker, anna', numbers: ['4', '12'] }, { name: 'Zon', sortKey: 'zon', numbers: [] }] }))
    expect(html).toContain('<section class="index"><h2>Index</h2><p>Bakker, Anna — 4, 12</p><p>Zon</p></section>')
  })

  it.each([
    ['a font list that closes the style element', { fontFamily: 'x}</style><script>alert(1)</script>' }, 'font-family: Georgia, serif;'],
    ['a font size that is not a number', { fontSize: '1pt} body{display:none' as unknown as number }, 'font-size: 11pt;'],
    ['a quoted font list', { fontFamily: "'Times New Roman', serif" }, "font-family: 'Times New Roman', serif;"],
    ['another size', { fontSize: 14 }, 'font-size: 14pt;'],
  ])('keeps the style sheet to plain settings: %s', (_, settings, expected) => {
    expect(reportCss(settingsWith(settings))).toContain(expected)
  })
})

describe('text', () => {
  it('renders title, warnings, blocks and footnotes without two empty lines in a row', () => {
    const text = reportText(
      doc({
        subtitle: 'Jan · 3',
        warnings: ['let op'],
        blocks: [
          { kind: 'heading', level: 2, text: 'x'.repeat(55) },
          { kind: 'heading', level: 3, text: 'Kort' },
          { kind: 'entry', number: '', personId: null, name: 'Jan', remark: 'zie nr. 4', lines: ['* 1850', '    getuige: Piet'], notes: ['nota'], photo: null },
          { kind: 'table', head: [], rows: [['a', 'b']] },
          { kind: 'cloud', items: [{ text: 'Bakker', weight: 2 }, { text: 'Smit', weight: 1 }] },
        ],
        footnotes: ['Bron A'],
      }),
    )
    expect(text).toBe(
      ['Titel', 'Jan · 3', '', '! let op', '', 'x'.repeat(55), '-'.repeat(40), '', 'Kort', '----', 'Jan (zie nr. 4)', '   * 1850', '       getuige: Piet', '   nota', 'a\tb', 'Bakker (2), Smit (1)', '', '[1] Bron A'].join('\n'),
    )
  })
})

describe('CSV', () => {
  it.each([
    ['a plain cell', 'Sneek', 'Sneek'],
    ['a plain number', '42', '42'],
    ['the separator', 'a;b', '"a;b"'],
    ['a line break, kept', 'a\nb', '"a\nb"'],
    ['a double quote, doubled', 'a"b', '"a""b"'],
    ['blanks around', ' a ', ' a '],
    ['a formula', '=HYPERLINK("x")', `"'=HYPERLINK(""x"")"`],
    ['a leading plus', '+31', "'+31"],
    ['a leading minus', '-1+1', "'-1+1"],
    ['a leading at', '@SUM(A1)', "'@SUM(A1)"],
    ['a leading tab', '\t=1', "'\t=1"],
    ['an equals sign further in', 'a=b', 'a=b'],
  ])('%s', (_, cell, expected) => {
    expect(csvCell(cell, ';')).toBe(expected)
  })

  it('ends every row with CR LF and writes only the first table', () => {
    expect(toCsv(['a', 'b'], [['1', '2'], ['3', '4']])).toBe('a;b\r\n1;2\r\n3;4\r\n')
    const tables = doc({ blocks: [{ kind: 'heading', level: 2, text: 'h' }, { kind: 'table', head: ['x'], rows: [['1']] }, { kind: 'table', head: ['y'], rows: [] }] })
    expect(reportCsv(tables)).toBe('x\r\n1\r\n')
    expect(reportCsv(doc({ blocks: [{ kind: 'paragraph', text: 'p' }] }))).toBe('')
  })
})
