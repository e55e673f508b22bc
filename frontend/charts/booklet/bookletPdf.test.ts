import { execFileSync } from 'node:child_process'
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { beforeAll, describe, expect, it, vi } from 'vitest'
import { pedigree } from './booklet.testing'
import { bookletPdf, drawable, type BookletLabels } from './bookletPdf'
import { paginatePedigreeBooklet } from './paginate'

const labels: BookletLabels = {
  title: 'Familie Hoekstra · P1',
  page: 'Blz.',
  index: 'Index',
  continues: (page) => `verder op blz. ${page}`,
  from: (page) => `vervolg van blz. ${page}`,
  see: (n, page) => `zie nr. ${n}, blz. ${page}`,
}

beforeAll(() => {
  // The page fetches the embedded font; here it comes from the disk it is built from.
  const font = readFileSync('/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf')
  vi.stubGlobal('fetch', async () => new Response(font))
})

const folder = mkdtempSync(join(tmpdir(), 'booklet-'))

async function written(name: string, generations: number, same: Record<number, number> = {}): Promise<string> {
  const booklet = paginatePedigreeBooklet({ rootId: 'P1', ...pedigree(generations, same), generations })
  const path = join(folder, name)
  writeFileSync(path, await bookletPdf(booklet, labels))
  execFileSync('qpdf', ['--check', path])
  return path
}

const pageCount = (path: string) => Number(/^Pages:\s+(\d+)/m.exec(execFileSync('pdfinfo', [path], { encoding: 'utf8' }))![1])
const pageText = (path: string, page: number) => execFileSync('pdftotext', ['-f', String(page), '-l', String(page), '-layout', path, '-'], { encoding: 'utf8' })

describe('bookletPdf', () => {
  it('writes five complete generations as the pedigree page, eight continuations and the index: ten pages', async () => {
    // The root and four generations above: 31 persons, one index page.
    const path = await written('vijf-generaties.pdf', 4)
    expect(pageCount(path)).toBe(10)
    expect(pageText(path, 1)).toContain('Blz. 1/10')
    expect(pageText(path, 1)).toContain('verder op blz. 2')
    const continuation = pageText(path, 2)
    expect(continuation).toContain('Familie Hoekstra · P1 · vervolg van blz. 1 · 8')
    expect(continuation).toContain('P16')
    const index = pageText(path, 10)
    expect(index).toContain('Familie Hoekstra · P1 · Index')
    expect(index).toMatch(/P8 \(1892–1952\)\s+8\s+2/)
  })

  it('refers a person drawn twice to its first number and page, and lists both numbers in the index', async () => {
    const path = await written('kwartierstaat-ineen.pdf', 4, { 14: 5 })
    expect(pageText(path, 1)).toContain('zie nr. 5, blz. 1')
    expect(pageText(path, pageCount(path))).toMatch(/P5 \(1895–1955\)\s+5, 14\s+1/)
  })

  it('replaces what no font can draw', () => {
    expect(drawable('Jan\u0007 Øster \ud83d\ude00 \ud800')).toBe('Jan? Øster \ud83d\ude00 ?')
  })
})
