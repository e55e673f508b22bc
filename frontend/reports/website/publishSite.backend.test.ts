// The website of a tree with living persons, hostile names and ids: what each privacy
// display lets through, the file names, the links between pages, and well-formed HTML.
import { beforeEach, describe, expect, it } from 'vitest'
import type { PublishResult } from '../publish/publishResult'
import { useSceneTree } from '../testing/backendScene'
import { htmlParserErrors } from '../testing/outputChecks'
import { settingsWith } from '../testing/reportPersons'
import { livingDetails, livingNames } from '../testing/richTree'
import { hostileId, livingWebsiteDetails, websiteTree } from '../testing/websiteTree'
import { publishSite } from './publishSite'

const tree = useSceneTree()
const now = new Date('2026-06-01T00:00:00Z')

/** The report settings as a user may leave them: the filter switched off. */
const filterOff = (display: 'label' | 'name' | 'omit') => settingsWith({ privacy: { enabled: false, livingWithinYears: 110, deceasedWithinYears: 0, display } })

const fileOf = (result: PublishResult, path: string) => result.files.find((file) => file.path === path)?.content

/** Every text of the site a reader or a file system sees: paths, contents, media. */
const everything = (result: PublishResult) => [...result.files.flatMap((file) => [file.path, file.content]), ...result.media.flatMap((item) => [item.fileName, item.path])]

describe('the static website', () => {
  beforeEach(() => websiteTree().write(tree.db()))

  it.each(['label', 'omit', 'name'] as const)('keeps the privacy filter on and shows nothing of a living person but, with display "name", the name (display %s)', async (display) => {
    const result = await publishSite(tree.db(), filterOff(display), {}, now)
    const forbidden = [...livingDetails, ...livingWebsiteDetails, ...(display === 'name' ? [] : [...livingNames, 'surnames/levend', 'surnames/nu', 'persons/G2', 'persons/GG1'])]
    const output = everything(result)
    for (const text of forbidden) expect(output.filter((part) => part.includes(text)), text).toEqual([])
    expect(result.hidden).toBe(3)
  })

  it('gives a label-protected person no page and no index entry, and shows "Privé" where relatives link to it', async () => {
    const result = await publishSite(tree.db(), filterOff('label'), { languages: ['nl'] }, now)
    expect(fileOf(result, 'nl/persons/G2.html')).toBeUndefined()
    expect(JSON.parse(fileOf(result, 'nl/search.json')!).map((entry: { n: string }) => entry.n)).not.toContain('Anna Levend')
    const parent = fileOf(result, 'nl/persons/C1.html')!
    expect(parent).toMatch(/<h2>Kinderen<\/h2>\n<ul><li><a href="\.\.\/persons\/G1\.html">Douwe de Vries<\/a><\/li><li>Privé<\/li><\/ul>/)
    expect(fileOf(result, 'nl/families.html')).toContain('<li><a href="persons/G1.html">Douwe de Vries</a> &amp; <a href="persons/Q3.html">Maria Kuipers</a></li>')
    expect(fileOf(result, 'nl/families.html')).toContain('<li>Privé &amp; <a href="persons/PZ.html">Grietje Zand</a></li>')
    expect(result.hidden).toBe(3)
  })

  it('gives a name-protected person a page of its name only and an index entry without a date', async () => {
    const result = await publishSite(tree.db(), filterOff('name'), { languages: ['en'] }, now)
    const page = fileOf(result, 'en/persons/G2.html')!
    expect(page.slice(page.indexOf('<main>'), page.indexOf('</main>'))).toBe('<main><h1>Anna Levend</h1>')
    const search = JSON.parse(fileOf(result, 'en/search.json')!)
    expect(search).toContainEqual({ n: 'Anna Levend', u: 'persons/G2.html', b: '' })
    expect(search).toContainEqual({ n: 'Pieter de Vries', u: 'persons/S.html', b: '12 march 1880' })
    expect(fileOf(result, 'en/surnames/levend.html')).toContain('<tr><td><a href="../persons/G2.html">Anna Levend</a></td><td></td><td></td></tr>')
  })

  it('leaves an omitted person and its couples out everywhere', async () => {
    const result = await publishSite(tree.db(), filterOff('omit'), {}, now)
    const families = fileOf(result, 'nl/families.html')!
    expect(families).not.toContain('Privé')
    expect(families).not.toContain('Grietje Zand')
    expect(families.match(/<li>/g)).toHaveLength(10)
  })

  it('names every file from a plain id or a slug, so a record id that is a path stays inside the language folder', async () => {
    const result = await publishSite(tree.db(), filterOff('label'), {}, now)
    for (const { path } of [...result.files, ...result.media]) expect(path).toMatch(/^((nl|en)\/((surnames|persons)\/)?)?[A-Za-z0-9_-]+\.(html|json|js|css)$|^media\/[a-z]+\.jpg$/)
    const grandfather = fileOf(result, 'nl/persons/FFF.html')!
    expect(grandfather).toContain('<a href="../persons/_1.html">Kwaad Bakker</a>')
    expect(fileOf(result, 'nl/persons/_1.html')).toContain('<h1>Kwaad Bakker</h1>')
    expect(result.files.some((file) => file.content.includes(hostileId))).toBe(false)
  })

  it('gives surnames that fold alike pages of their own and a surname of no Latin letters the slug "x"', async () => {
    const result = await publishSite(tree.db(), filterOff('label'), { languages: ['nl'] }, now)
    const index = fileOf(result, 'nl/index.html')!
    expect(index).toContain('<li><a href="surnames/muller.html">muller</a> (1)</li>')
    expect(index).toContain('<li><a href="surnames/muller-2.html">Müller</a> (1)</li>')
    expect(index).toContain('<li><a href="surnames/x.html">Παπαδόπουλος</a> (1)</li>')
    expect(fileOf(result, 'nl/surnames/muller-2.html')).toContain('Karl Müller')
  })

  it('copies a shared portrait once, never a photo not marked for publishing nor a name that leaves the media folder', async () => {
    const result = await publishSite(tree.db(), filterOff('label'), {}, now)
    expect(result.media).toEqual([{ fileName: 'pieter.jpg', path: 'media/pieter.jpg' }])
    expect(fileOf(result, 'en/persons/S2.html')).toContain('<img class="portrait" src="../../media/pieter.jpg" alt="Maria de Vries">')
    expect(fileOf(result, 'nl/persons/H1.html')).not.toContain('<img')
  })

  it('lists its files in order, links the two languages and redirects from the root', async () => {
    const result = await publishSite(tree.db(), filterOff('label'), { title: 'Familie <de Vries>' }, now)
    const paths = result.files.map((file) => file.path)
    const nlEnd = paths.indexOf('index.html')
    expect(paths.slice(0, 3)).toEqual(['style.css', 'nl/index.html', 'nl/surnames/bakker.html'])
    expect(paths[nlEnd + 1]).toBe('en/index.html')
    expect(paths.slice(1, nlEnd).every((path) => path.startsWith('nl/'))).toBe(true)
    const at = (path: string) => paths.indexOf(path)
    expect([at('nl/families.html'), at('nl/search.json'), at('nl/search.js'), at('nl/search.html')]).toEqual([...Array(4).keys()].map((k) => at('nl/families.html') + k))
    expect(fileOf(result, 'index.html')).toContain('<meta http-equiv="refresh" content="0; url=nl/index.html">')
    expect(fileOf(result, 'nl/search.html')).toContain('<a href="../en/index.html">EN</a>')
    expect(fileOf(result, 'en/persons/S.html')).toContain('<a href="../../nl/index.html">NL</a>')
    expect(fileOf(result, 'en/persons/S.html')).toContain('<title>Pieter de Vries — Familie &lt;de Vries&gt;</title>')
    const single = await publishSite(tree.db(), filterOff('label'), { languages: ['en'] }, now)
    expect(fileOf(single, 'en/index.html')).not.toMatch(/>NL<|>EN</)
    expect(fileOf(single, 'en/index.html')).toContain('<title>Surnames — Family tree</title>')
    expect(single.hidden).toBe(3)
  })

  it('writes a person page with its facts, parents, partners, children and notes', async () => {
    const result = await publishSite(tree.db(), filterOff('label'), { languages: ['en'] }, now)
    const page = fileOf(result, 'en/persons/S.html')!
    expect(page).toContain('<tr><th>Birth</th><td>12 march 1880, Sneek, Friesland</td></tr>')
    expect(page).toContain('<tr><th>Occupation</th><td>1905, smid</td></tr>')
    expect(page).toContain('<h2>Parents</h2>\n<p><a href="../persons/F.html">Jan de Vries</a> &amp; <a href="../persons/M.html">Anna Smit</a></p>')
    expect(page).toContain('<h2>Partners</h2>\n<p><a href="../persons/P1.html">Trijntje Postma</a>, <a href="../persons/P2.html">Johanna Mulder</a></p>')
    expect(page).toContain('<h2>Notes</h2>\n<p>Smid in Sneek.</p>')
    expect(page).not.toContain('Gegenereerd door')
  })

  it('escapes hostile names and writes only well-formed HTML', async () => {
    const result = await publishSite(tree.db(), filterOff('name'), {}, now)
    for (const file of result.files.filter((each) => each.path.endsWith('.html'))) {
      expect(file.content, file.path).not.toContain('<script>alert')
      expect(htmlParserErrors(file.content), file.path).toEqual([])
    }
  })

  it('refuses a language code that is not one, as it names a folder', async () => {
    await expect(publishSite(tree.db(), filterOff('label'), { languages: ['../x'] }, now)).rejects.toThrow(/^refused: language code/)
  })
})
