import { describe, expect, it } from 'vitest'
import { countingDb, useSceneTree } from '../testing/backendScene'
import { settingsWith } from '../testing/reportPersons'
import { TreeScene } from '../testing/treeScene'
import { personReportView, reportViewOfAll } from './personReportView'

const tree = useSceneTree()
const now = new Date('2026-06-01T00:00:00Z')
const viewOf = (ids: string[], settings = settingsWith()) => personReportView(tree.db(), ids, settings, now)

describe('the person view', () => {
  it('reads names, sexes, births, places and dates as reports show them', async () => {
    const scene = new TreeScene()
    for (let level = 1; level <= 12; level++) scene.place(`pl${level}`, `Plaats${level}`, level === 1 ? null : `pl${level - 1}`)
    await scene
      .person('nameless', { sex: 'X' as 'U', died: 1900 })
      .person('surnameOnly', { surname: 'Bakker', died: 1900 })
      .person('full', { sex: 'M', given: 'Jan', prefix: 'de', surname: 'Vries', died: 1900 })
      .fact('b0', 'full', 'BIRT', { place: 'pl5', sortOrder: 0 })
      .fact('b1', 'full', 'BIRT', { date: '1850-03-12', place: 'pl12', sortOrder: 1 })
      .fact('b2', 'full', 'BIRT', { date: 1851, place: 'pl5', sortOrder: 2 })
      .fact('text', 'full', 'OCCU', { date: 'x', sortOrder: 3 })
      .write(tree.db())
    await tree.db().query("UPDATE facts SET date_kind = 'text', date_text = 'in de zomer', date1 = NULL WHERE id = 'text'")
    const view = await viewOf(['full', 'nameless', 'surnameOnly', 'full', 'missing'])
    expect([...view.persons.keys()].sort()).toEqual(['full', 'nameless', 'surnameOnly'])
    expect(view.persons.get('nameless')).toMatchObject({ name: '?', listName: '?', surname: '', given: '', sex: 'U' })
    expect(view.persons.get('surnameOnly')).toMatchObject({ listName: 'Bakker', name: 'Bakker' })
    const full = view.persons.get('full')!
    expect(full).toMatchObject({ name: 'Jan de Vries', listName: 'Vries, Jan de', surname: 'de Vries', given: 'Jan', sex: 'M' })
    expect(full.birth).toEqual({ kind: 'exact', date: { year: 1850, month: 3, day: 12 } })
    expect(full.birthPlace.split(', ')).toHaveLength(8)
    expect(full.birthPlace.startsWith('Plaats12, Plaats11')).toBe(true)
    expect(full.facts.map((fact) => fact.id)).toEqual(['b0', 'b1', 'b2', 'text', 'full-d'])
    expect(full.facts[0].place).toBe('Plaats5, Plaats4, Plaats3, Plaats2, Plaats1')
    expect(full.facts[1]).toMatchObject({ label: 'Geboorte', dateText: '12 maart 1850', year: 1850 })
    expect(full.facts[3]).toMatchObject({ year: null, dateText: 'in de zomer' })
  })

  it('writes witnesses by their linked name or free text, and hides protected ones as the display says', async () => {
    await new TreeScene()
      .person('h', { sex: 'M', given: 'Jan', surname: 'Bakker', born: 1800, died: 1870 })
      .person('w', { sex: 'F', given: 'Anna', surname: 'Smit', born: 1802, died: 1880 })
      .person('kid', { given: 'Levend', surname: 'Kind', born: 2000 })
      .person('old', { given: 'Oud', surname: 'Man', born: 1790, died: 1850 })
      .couple('r', 'h', 'w', { married: 1825 })
      .witness('r-m', { personId: 'old' })
      .witness('r-m', { personId: 'kid' })
      .witness('r-m', {}, 'godparent')
      .witness('r-m', { name: 'Piet Vrij' }, 'declarant')
      .write(tree.db())
    const witnesses = async (display: 'omit' | 'label' | 'name', enabled = true) =>
      (await viewOf(['h'], settingsWith({ privacy: { enabled, livingWithinYears: 110, deceasedWithinYears: 0, display } }))).persons.get('h')!.partners[0].facts[0].witnesses
    expect(await witnesses('omit')).toEqual(['Oud Man (witness)', '? (godparent)', 'Piet Vrij (declarant)'])
    expect(await witnesses('label')).toEqual(['Oud Man (witness)', 'Privé (witness)', '? (godparent)', 'Piet Vrij (declarant)'])
    expect(await witnesses('name')).toContain('Levend Kind (witness)')
    expect(await witnesses('omit', false)).toContain('Levend Kind (witness)')
  })

  it.each([
    ['stored private on a man who died in 1700', { privacy: 'private', born: 1650, died: 1700 }, 'label'],
    ['stored public on a child born last year', { privacy: 'public', born: 2025 }, 'none'],
    ['ticked living', { living: 1, born: 1700, died: 1750 }, 'label'],
    ['born 110 years back', { born: 1916 }, 'none'],
    ['born 109 years back', { born: 1917 }, 'label'],
    ['no birth year', { died: undefined }, 'label'],
  ])('protects by the living test: %s', async (_, fields, expected) => {
    await new TreeScene().person('p', { given: 'X', ...fields }).write(tree.db())
    expect((await viewOf(['p'])).persons.get('p')!.hidden).toBe(expected)
  })

  it('gives a relationship between persons of different chunks once to each, and numbers footnotes once per text', async () => {
    const scene = new TreeScene()
    for (let i = 0; i < 401; i++) scene.person(`p${String(i).padStart(3, '0')}`, { given: `P${i}`, born: 1800, died: 1860 })
    scene.couple('far', 'p000', 'p400', { married: 1825 }).cite('far-m', 'DTB Sneek', '12').cite('p000-b', 'DTB Sneek', '12').cite('p400-b', 'DTB Sneek', '12 ').cite('p001-b', 'dtb sneek', '12')
    await scene.write(tree.db())
    const ids = Array.from({ length: 401 }, (_, i) => `p${String(i).padStart(3, '0')}`)
    const counted = countingDb(tree.db())
    const view = await personReportView(counted.db, ids, settingsWith(), now)
    expect(view.persons.get('p000')!.partners).toHaveLength(1)
    expect(view.persons.get('p400')!.partners).toHaveLength(1)
    expect(view.persons.get('p400')!.partners[0].partnerId).toBe('p000')
    expect(view.footnotes.list).toEqual(['DTB Sneek, 12', 'dtb sneek, 12', 'DTB Sneek, 12 '])
    expect(view.persons.get('p000')!.facts[0].notes).toEqual([1])
    expect(view.persons.get('p000')!.partners[0].facts[0].notes).toEqual([1])
    // One read of the places, then about ten reads per chunk of 400, however many facts.
    expect(counted.statements.length).toBeLessThanOrEqual(1 + 2 * 11)
    expect(counted.statements.every((sql) => (sql.match(/\?/g) ?? []).length <= 3 * 400)).toBe(true)
  })

  it('reads a list view in two statements per chunk, with the names, vital dates and display states of the full view', async () => {
    const scene = new TreeScene()
    for (let i = 0; i < 401; i++) scene.person(`p${String(i).padStart(3, '0')}`, { given: `P${i}`, surname: 'Bakker', born: 1800 + (i % 300), died: i % 3 === 0 ? undefined : 1870 })
    scene
      .person('kept', { given: 'Oud', privacy: 'private', born: 1650, died: 1700 })
      .fact('kept-o', 'kept', 'OCCU', { date: 1640, sortOrder: -1 })
      .fact('kept-c', 'kept', 'CHR', { date: 1651, place: 'pl', sortOrder: 3 })
      .place('pl', 'Sneek', null)
      .couple('r', 'p000', 'kept', { married: 1675 })
    await scene.write(tree.db())
    const ids = [...Array.from({ length: 401 }, (_, i) => `p${String(i).padStart(3, '0')}`), 'kept']
    const counted = countingDb(tree.db())
    const listed = await personReportView(counted.db, ids, settingsWith(), now, 'list')
    expect(counted.statements.length).toBe(1 + 2 * 2)
    const shown = (view: typeof listed) => [...view.persons.values()].map(({ id, listName, birth, death, birthPlace, hidden }) => ({ id, listName, birth, death, birthPlace, hidden }))
    expect(shown(listed)).toEqual(shown(await viewOf(ids)))
    expect(new Set(shown(listed).map((person) => person.hidden))).toEqual(new Set(['none', 'label']))
    expect(listed.persons.get('p000')!.partners).toEqual([])
  })

  it('reads the list view of the whole tree in as many statements whatever its size, as the view of its ids gives it', async () => {
    // The second tree holds the first one's persons too.
    const statementsFor = async (persons: number, prefix: string) => {
      const scene = new TreeScene()
      for (let i = 0; i < persons; i++) scene.person(`${prefix}${i}`, { given: `Q${i}`, surname: 'Smit', born: 1800 + (i % 300), died: i % 3 === 0 ? undefined : 1870 })
      await scene.write(tree.db())
      const counted = countingDb(tree.db())
      const listed = await reportViewOfAll(counted.db, settingsWith(), now, 'list')
      const ids = [...listed.persons.keys()]
      expect(ids).toEqual([...ids].sort((a, b) => (a < b ? -1 : 1)))
      expect([...listed.persons.values()]).toEqual([...(await personReportView(tree.db(), ids, settingsWith(), now, 'list')).persons.values()])
      return counted.statements.length
    }
    expect(await statementsFor(1203, 'b')).toBe(await statementsFor(12, 'a'))
  })

  it('reads each fact by its own columns where readings are shared, and passes over a person stored without an id', async () => {
    await new TreeScene()
      .person('a', { given: 'A', died: 1900 })
      .fact('plain', 'a', 'EVEN', { sortOrder: 1 })
      .fact('named', 'a', 'EVEN', { sortOrder: 2 })
      .fact('textless', 'a', 'RESI', { date: 'x', sortOrder: 3 })
      .fact('nullText', 'a', 'RESI', { date: 'x', sortOrder: 4 })
      .write(tree.db())
    await tree.db().query("UPDATE facts SET custom_type = 'null' WHERE id = 'named'")
    await tree.db().query("UPDATE facts SET date_kind = 'text', date1 = NULL, date_text = CASE id WHEN 'nullText' THEN 'null' END WHERE id IN ('textless', 'nullText')")
    await tree.db().query("INSERT INTO persons (id, created_at, updated_at) VALUES (NULL, 'x', 'x')")
    for (const parts of ['sheet', 'list'] as const) {
      const view = await reportViewOfAll(tree.db(), settingsWith(), now, parts)
      expect([...view.persons.keys()], parts).toEqual(['a'])
    }
    const facts = (await reportViewOfAll(tree.db(), settingsWith(), now)).persons.get('a')!.facts
    expect(facts.map(({ id, label, dateText }) => [id, label, dateText])).toEqual([
      ['plain', 'Gebeurtenis', ''],
      ['named', 'null', ''],
      ['textless', 'Adres', ''],
      ['nullText', 'Adres', 'null'],
      ['a-d', 'Overlijden', '1900'],
    ])
  })

  it('leaves out the life story note, unpublished portraits and file names that leave the media folder', async () => {
    await new TreeScene()
      .person('a', { given: 'A', born: 1800, died: 1860 })
      .person('b', { given: 'B', born: 1800, died: 1860 })
      .person('c', { given: 'C', born: 1800, died: 1860 })
      .note('person', 'a', 'gewone notitie')
      .note('person', 'a', 'het verhaal', 'ai:story')
      .note('person', 'a', 'veldnotitie', 'occupation', 2)
      .portrait('a', 'a.jpg')
      .portrait('b', 'b.jpg', 0)
      .portrait('c', '../../geheim.jpg')
      .write(tree.db())
    const view = await viewOf(['a', 'b', 'c'])
    expect(view.persons.get('a')!.noteTexts).toEqual(['gewone notitie', 'veldnotitie'])
    expect(view.persons.get('a')!.portrait).toBe('a.jpg')
    expect(view.persons.get('b')!.portrait).toBeNull()
    expect(view.persons.get('c')!.portrait).toBeNull()
  })

  it("keeps a protected person's sources out of the footnotes", async () => {
    await new TreeScene()
      .person('living', { given: 'Nu', born: 1990 })
      .person('dead', { given: 'Toen', born: 1800, died: 1870 })
      .cite('living-b', 'Geboorteakte levend')
      .cite('dead-b', 'Geboorteakte oud')
      .write(tree.db())
    const view = await reportViewOfAll(tree.db(), settingsWith(), now)
    expect(view.footnotes.list).toEqual(['Geboorteakte oud'])
    expect(view.persons.get('living')!.facts[0].notes).toEqual([])
  })

  it('isolates names that carry right-to-left controls', async () => {
    await new TreeScene().person('r', { given: '\u202Eevil\u2069', surname: 'Bakker', died: 1900 }).write(tree.db())
    const person = (await viewOf(['r'])).persons.get('r')!
    expect(person.name).toBe('\u2068\u202Eevil\u2069 Bakker')
  })
})
