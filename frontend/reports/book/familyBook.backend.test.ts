// The family book of the rich tree: its title page, contents and parts in both
// languages, well-formed HTML, the generations passed on to the reports, and nothing of
// a living person or a hostile name let loose.
import { beforeEach, describe, expect, it } from 'vitest'
import { insertRows } from '@/records/testing/recordRows'
import { familyBookHtml } from '../index'
import { saveReportSettings, type ReportSettings } from '../settings/reportSettings'
import { useSceneTree } from '../testing/backendScene'
import { htmlParserErrors } from '../testing/outputChecks'
import { settingsWith } from '../testing/reportPersons'
import { livingDetails, livingNames, richTree } from '../testing/richTree'
import { TreeScene } from '../testing/treeScene'

const tree = useSceneTree()
const now = new Date('2026-06-01T00:00:00Z')

const privacy = (display: ReportSettings['privacy']['display']): Partial<ReportSettings> => ({ privacy: { enabled: true, livingWithinYears: 110, deceasedWithinYears: 0, display } })

/** The id and the article of every part, in order. */
function sections(html: string): { id: string; article: string }[] {
  return [...html.matchAll(/<section class="part" id="([^"]+)">(<article class="report">.*?<\/article>)<\/section>/gs)].map((match) => ({ id: match[1], article: match[2] }))
}

function contents(html: string): string[][] {
  const list = /<nav class="toc"><h2>[^<]*<\/h2><ol>(.*?)<\/ol><\/nav>/s.exec(html)?.[1] ?? ''
  return [...list.matchAll(/<li><a href="#([^"]+)">([^<]*)<\/a><\/li>/g)].map((match) => [match[1], match[2]])
}

describe('the family book', () => {
  beforeEach(() => richTree().write(tree.db()))

  it.each([
    {
      locale: 'nl',
      personId: 'S',
      title: undefined,
      bookTitle: 'Familieboek',
      heads: ['Inhoud', 'Bronnen'],
      parts: [['lifeStory', 'Levensverhaal'], ['ahnentafel', 'Kwartierstaat'], ['descendants', 'Parenteel'], ['index', 'Index']],
    },
    {
      locale: 'en',
      personId: 'C3',
      title: '<Boek> & "x"',
      bookTitle: '&lt;Boek&gt; &amp; &quot;x&quot;',
      heads: ['Contents', 'Sources'],
      parts: [['ahnentafel', 'Ancestors'], ['descendants', 'Descendants'], ['index', 'Index']],
    },
  ])('has a title page, contents and a section per part ($locale, $personId)', async ({ locale, personId, title, bookTitle, heads, parts }) => {
    const settings = settingsWith({ locale, ...privacy('label') })
    const html = await familyBookHtml(tree.db(), { personId, title }, settings, now)
    expect(html.startsWith(`<!doctype html><html lang="${locale}"><head><meta charset="utf-8"><title>${bookTitle}</title><style>`)).toBe(true)
    expect(html).toContain(`<body>\n<div class="report"><h1 class="book-title">${bookTitle}</h1>\n<nav class="toc"><h2>${heads[0]}</h2>`)
    expect(html).toMatch(/\.toc \{ break-after: page; \}\n\.part \{ break-before: page; \}<\/style>/)
    expect(html.endsWith('</section>\n</body></html>')).toBe(true)
    expect(contents(html)).toEqual(parts)
    const found = sections(html)
    expect(found.map((part) => part.id)).toEqual(parts.map(([id]) => id))
    // The genealogies leave their own indexes to the book's index part.
    for (const part of found.filter(({ id }) => id !== 'index')) expect(part.article, part.id).not.toContain('class="index"')
    expect(found.at(-1)!.article).toContain('Vries, Pieter de')
    expect(html).toContain(`<h2>${heads[1]}</h2>`)
    expect(html).not.toContain('<img')
    expect(htmlParserErrors(html)).toEqual([])
  })

  it.each([
    [undefined, 5, 'VI'],
    [2, 2, 'III'],
    // An emptied field: each report takes its own default.
    [null, 5, 'V'],
  ])('passes the generations %s to the reports (ancestors %s, descendants up to generation %s)', async (generations, ancestors, deepest) => {
    const html = await familyBookHtml(tree.db(), { personId: 'FFF', generations }, settingsWith(privacy('label')), now)
    const [ahnentafel, descendants] = sections(html)
    expect(ahnentafel.article).toContain(`· ${ancestors} generaties`)
    const headings = [...descendants.article.matchAll(/<h2>Generatie ([IVX]+)<\/h2>/g)].map((match) => match[1])
    expect(headings.at(-1)).toBe(deepest)
  })

  it('takes the stored report settings when it is given none', async () => {
    await saveReportSettings(tree.db(), settingsWith({ locale: 'en' }))
    const html = await familyBookHtml(tree.db(), { personId: 'S' })
    expect(contents(html).map(([, title]) => title)).toEqual(['Life story', 'Ancestors', 'Descendants', 'Index'])
  })

  it.each(['label', 'name', 'omit'] as const)('shows nothing of a living person but, with display "name", the name (display %s)', async (display) => {
    const forbidden = display === 'name' ? livingDetails : [...livingDetails, ...livingNames]
    // A living person's stored story gives a life story part that tells none of it.
    await insertRows(tree.db(), [['notes', [{ id: 'g2-story', target_type: 'person', target_id: 'G2', field: 'ai:story', text: 'Anna woont in Leeuwarden sinds 1993.', sort_order: 0 }]]])
    forbidden.push('sinds 1993')
    for (const personId of ['S', 'C3', 'G2']) {
      const html = await familyBookHtml(tree.db(), { personId, generations: 6 }, settingsWith(privacy(display)), now)
      expect(sections(html)[0].id === 'lifeStory', personId).toBe(personId !== 'C3')
      for (const text of forbidden) expect(html.includes(text), `${personId}: ${text}`).toBe(false)
      expect(html).not.toMatch(/<script|<b>/)
      expect(htmlParserErrors(html)).toEqual([])
    }
  })
})

describe('the family book of a person with a hostile id', () => {
  const hostileId = '"><script>alert(1)</script><a href="../../.bashrc'
  beforeEach(() =>
    new TreeScene()
      .person(hostileId, { given: 'Kees', surname: 'Vreemd', born: 1800, died: 1870 })
      .person('ouder', { given: 'Ouder', surname: 'Vreemd', born: 1770, died: 1840 })
      .child(hostileId, ['ouder'])
      .note('person', hostileId, 'Kees was schipper.', 'ai:story')
      .write(tree.db()),
  )

  it('writes the id nowhere and stays well-formed', async () => {
    const html = await familyBookHtml(tree.db(), { personId: hostileId }, settingsWith(privacy('label')), now)
    expect(sections(html).map((part) => part.id)).toEqual(['lifeStory', 'ahnentafel', 'descendants', 'index'])
    expect(html).toContain('Kees was schipper.')
    expect(html).not.toMatch(/<script|bashrc/)
    expect(htmlParserErrors(html)).toEqual([])
  })
})
