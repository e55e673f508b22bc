// The whole person view of one varied tree, in every form and privacy display, pinned to
// a file: a change to how the view is read must leave every person, fact and footnote as
// it was. The tree spans two chunks of ids, with relationships, citations and witnesses
// across the two, so the order in which facts are first read shows in the footnotes.
import { describe, expect, it } from 'vitest'
import type { ReportPrivacy } from '@/records/privacy'
import { useSceneTree } from '../testing/backendScene'
import { settingsWith } from '../testing/reportPersons'
import { richTree } from '../testing/richTree'
import type { TreeScene } from '../testing/treeScene'
import { personReportView, reportViewOfAll } from './personReportView'
import type { ReportView } from './reportPerson'
import { viewChunkSize } from './viewQueries'

const tree = useSceneTree()
const now = new Date('2026-06-01T00:00:00Z')
const fillerCount = viewChunkSize + 30
const filler = (i: number) => `f${String(i).padStart(3, '0')}`

function pinnedTree(): TreeScene {
  const scene = richTree()
  for (let level = 1; level <= 10; level++) scene.place(`deep${level}`, `Diep${level}`, level === 1 ? null : `deep${level - 1}`)
  scene
    .name('S', { given: 'Piet', surname: 'Roepnaam', sortOrder: 2 })
    .fact('S-r2', 'S', 'RESI', { date: 1920, place: 'deep10', description: 'Kerkstraat 1', sortOrder: 3 })
    .fact('S-r1', 'S', 'RESI', { date: '1918-11', place: 'lwd', sortOrder: 3 })
    .fact('S-x', 'S', 'EVEN', { date: 1930, cause: 'feest', certainty: 1, sortOrder: 4 })
    .note('fact', 'S-o', 'In de smederij van zijn vader.')
    .witness('S-o', { personId: 'G2' }, 'getuige')
    .witness('S-o', { personId: 'C1' })
    .cite('S-o', 'Bevolkingsregister', 'blad 3')
    .cite('G2-b', 'DTB Sneek', '12')
    .couple('r-alone', 'S2', null, { married: 1901 })
    .cite('r-alone-m', 'Huwelijksakte', null)
    .person('dated', { given: 'Twee', surname: 'Geboortes', died: 1900 })
    .fact('dated-b0', 'dated', 'BIRT', { place: 'sneek', sortOrder: 0 })
    .fact('dated-b1', 'dated', 'BIRT', { date: '1840-02', place: 'deep3', sortOrder: 1 })
    .fact('dated-c', 'dated', 'CHR', { date: 1841, sortOrder: 2 })
  for (let i = 0; i < fillerCount; i++) {
    const id = filler(i)
    const cited = i % 25 === 1
    scene.person(id, { privacy: i % 50 === 7 ? 'auto' : 'public', sex: i % 2 ? 'F' : 'M', given: i % 3 === 0 ? undefined : `V${i}`, surname: i % 7 === 0 ? `N${i % 5}` : undefined, born: cited || i % 6 === 0 ? 1800 + (i % 250) : undefined, died: i % 8 === 0 ? 1880 + (i % 150) : undefined })
    if (cited) scene.cite(`${id}-b`, `Register ${i % 3}`, String(i % 4))
    if (i % 40 === 2) scene.note('person', id, `Notitie ${i}`)
  }
  scene
    .couple('r-across', filler(5), filler(fillerCount - 3), { married: 1830, place: 'deep8' })
    .cite('r-across-m', 'Register 1', '1')
    .witness('r-across-m', { personId: filler(fillerCount - 4) })
    .witness('r-across-m', { personId: filler(9) }, 'bruidsjonker')
    .couple('r-late', filler(fillerCount - 1), 'S', { married: 1925 })
    .cite('r-late-m', 'Late akte', 'p')
  return scene
}

const isEmpty = (value: unknown) => value === '' || value === null || (Array.isArray(value) && value.length === 0)

/** Each person of the view as one line of JSON, the empty fields left out. */
function personLines(view: ReportView): Map<string, string> {
  return new Map([...view.persons.values()].map((person) => [person.id, JSON.stringify(person, (key, value) => (key !== '' && isEmpty(value) ? undefined : value))]))
}

/** The view as text: its footnotes, its persons' order and each person unlike the same person in `first`. */
function pinned(view: ReportView, first: Map<string, string> = new Map()): string {
  const lines = personLines(view)
  const order = [...lines.keys()].join(' ')
  return [
    `footnotes ${JSON.stringify(view.footnotes.list)}`,
    order === [...first.keys()].join(' ') ? 'order as above' : `order ${order}`,
    ...[...lines].filter(([id, line]) => first.get(id) !== line).map(([, line]) => line),
  ].join('\n')
}

const privacy = (fields: Partial<ReportPrivacy>) => settingsWith({ privacy: { ...settingsWith().privacy, ...fields } })

describe('the person view of a varied tree', () => {
  it('gives every person, fact and footnote as pinned, in each form and display', async () => {
    await pinnedTree().write(tree.db())
    await tree.db().query("UPDATE facts SET type = 'EVEN', custom_type = 'Verhuizing' WHERE id = 'S-x'")
    await tree.db().query("UPDATE facts SET date_kind = 'text', date_text = 'na de oorlog', date1 = NULL WHERE id = 'S-r2'")
    const subset = ['S', filler(fillerCount - 1), 'missing', 'G2', 'S', filler(3), 'C1']
    const cases: [string, () => Promise<ReportView>][] = [
      ['sheet, label', () => reportViewOfAll(tree.db(), settingsWith(), now)],
      ['sheet, omit', () => reportViewOfAll(tree.db(), privacy({ display: 'omit' }), now)],
      ['sheet, name, deceased within 30 years, in English and short dates', () => reportViewOfAll(tree.db(), { ...privacy({ display: 'name', deceasedWithinYears: 30 }), locale: 'en', dateStyle: 'short' }, now)],
      ['sheet, no privacy', () => reportViewOfAll(tree.db(), privacy({ enabled: false }), now)],
      ['list, label', () => reportViewOfAll(tree.db(), settingsWith(), now, 'list')],
      ['list, no privacy', () => reportViewOfAll(tree.db(), privacy({ enabled: false }), now, 'list')],
      ['subset, sheet', () => personReportView(tree.db(), subset, settingsWith(), now)],
      ['subset, list', () => personReportView(tree.db(), subset, settingsWith(), now, 'list')],
    ]
    // The first view in full, the others by the persons that differ from it.
    const first = personLines(await cases[0][1]())
    const texts: string[] = []
    for (const [name, view] of cases) texts.push(`== ${name}\n${pinned(await view(), name === cases[0][0] ? new Map() : first)}`)
    await expect(texts.join('\n') + '\n').toMatchFileSnapshot('__snapshots__/personReportView.pinned.txt')
  })
})
