import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows, loggedLabels, loggedOps } from '@/records/testing/recordRows'
import { createTreeEvents } from '@/tree/events/treeEvents'
import type { Row } from '@/tree/sql'
import { CommandBus } from '@/versions/CommandBus'
import { treeState, useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { addCitation, createSource, deleteSource, removeCitation, updateCitation, updateSource } from './commands'
import { getCitations, getPersonCitations, getSourceCitations, searchSources } from './queries'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)
const bus = () => new CommandBus(tree.db, createTreeEvents())

const citation = (id: string, source_id: string, target_type: string, target_id: string, sort_order = 0): Row => ({
  id,
  source_id,
  target_type,
  target_id,
  sort_order,
})

describe('source commands', () => {
  it('store trimmed fields with blanks as NULL, refuse a blank title, and label with the title', async () => {
    const b = bus()
    const { result: id } = await b.execute(createSource, { title: ' Doopboek Leiden ', author: '   ', archiveRef: ' DTB 12 ' })
    await expect(b.execute(updateSource, { id, title: '  ' })).rejects.toThrow('source title must not be empty')
    await expect(b.execute(createSource, { title: '' })).rejects.toThrow('source title must not be empty')
    await b.execute(updateSource, { id, publisher: 'Archief', note: '' })
    await b.execute(updateSource, { id, title: 'Doopboek Leiden 1650' })
    expect(await tree.db.query('SELECT title, author, archive_ref, publisher, note FROM sources')).toEqual([
      { title: 'Doopboek Leiden 1650', author: null, archive_ref: 'DTB 12', publisher: 'Archief', note: null },
    ])
    expect(await loggedLabels(tree.db)).toEqual(['Bron toegevoegd: Doopboek Leiden', 'Bron gewijzigd', 'Bron gewijzigd: Doopboek Leiden 1650'])
  })

  it('delete a source with its citations, notes and media links, and one undo restores every row exactly', async () => {
    await insertRows(tree.db, [
      ['persons', [{ id: 'p1' }]],
      ['sources', [{ id: 's1', title: 'Bevolkingsregister' }, { id: 's2', title: 'Blijft' }]],
      ['media', [{ id: 'm1', file_name: 'scan.jpg' }]],
      ['citations', [citation('c1', 's1', 'person', 'p1'), citation('c2', 's1', 'person', 'p1', 1), citation('c3', 's1', 'source', 's2'), citation('c4', 's2', 'source', 's1')]],
      [
        'notes',
        [
          { id: 'n1', target_type: 'source', target_id: 's1', text: 'over de bron' },
          { id: 'n2', target_type: 'citation', target_id: 'c1', text: 'over de vermelding' },
        ],
      ],
      ['media_links', [{ id: 'l1', media_id: 'm1', target_type: 'source', target_id: 's1', is_primary: 1 }]],
      ['links', [{ id: 'w1', target_type: 'source', target_id: 's1', url: 'https://archief.example/register' }]],
      ['extensions', [{ id: 'x1', target_type: 'source', target_id: 's1', tag: '_TYPE', raw_lines: '1 _TYPE register' }]],
    ])
    const b = bus()
    const before = await treeState(tree.db)
    await b.execute(deleteSource, { id: 's1', title: 'Bevolkingsregister' })
    expect(await loggedOps(tree.db)).toEqual([
      ['notes', 'delete'],
      ['citations', 'delete'],
      ['citations', 'delete'],
      ['citations', 'delete'],
      ['citations', 'delete'],
      ['notes', 'delete'],
      ['media_links', 'delete'],
      ['links', 'delete'],
      ['extensions', 'delete'],
      ['sources', 'delete'],
    ])
    expect(await loggedLabels(tree.db)).toEqual(['Bron verwijderd: Bevolkingsregister'])
    for (const table of ['citations', 'notes', 'media_links', 'links', 'extensions']) {
      expect(await tree.db.query(`SELECT id FROM ${table}`), table).toEqual([])
    }
    expect((await tree.db.query('SELECT id FROM media')).length).toBe(1)
    await b.undo()
    expect(await treeState(tree.db)).toEqual(before)
  })
})

describe('citation commands', () => {
  it('append citations per target, leave gaps on removal, and keep the reduced date', async () => {
    await insertRows(tree.db, [['sources', [{ id: 's1', title: 'Bron' }]]])
    const b = bus()
    const add = async (targetId: string) => (await b.execute(addCitation, { sourceId: 's1', targetType: 'fact', targetId, page: ' 12 ' })).result
    const first = await add('f1')
    await b.execute(removeCitation, { id: first })
    const again = await add('f1')
    const middle = await add('f1')
    const last = await add('f1')
    await add('f2')
    await b.execute(removeCitation, { id: middle })
    expect(await tree.db.query("SELECT id, sort_order FROM citations WHERE target_id = 'f1' ORDER BY sort_order")).toEqual([
      { id: again, sort_order: 0 },
      { id: last, sort_order: 2 },
    ])
    await b.execute(updateCitation, { id: again, date: { kind: 'between', from: { year: 1850 }, to: { year: 1860 } }, quality: 2, recordNo: '' })
    await b.execute(updateCitation, { id: last, date: { kind: 'about', date: { year: 1851, month: 3 } } })
    const [shown, dated] = await getCitations(tree.db, 'fact', 'f1')
    expect(shown).toMatchObject({ sourceTitle: 'Bron', page: '12', recordNo: null, quality: 2, date: { kind: 'none' } })
    expect(dated.date).toEqual({ kind: 'about', date: { year: 1851, month: 3 } })
    expect(await tree.db.query('SELECT date_kind, date1 FROM citations WHERE id = ?', [again])).toEqual([{ date_kind: 'between', date1: '1850' }])
    await expect(b.execute(addCitation, { sourceId: 'gone', targetType: 'person', targetId: 'p1' })).rejects.toThrow('unknown source')
    expect(new Set(await loggedLabels(tree.db))).toEqual(new Set(['Bronvermelding toegevoegd', 'Bronvermelding verwijderd', 'Bronvermelding gewijzigd']))
  })
})

describe('source queries', () => {
  it('list a person’s citations of the person, own facts and names, not of relationship facts', async () => {
    await insertRows(tree.db, [
      ['persons', [{ id: 'p1' }, { id: 'p2' }]],
      ['names', [{ id: 'n1', person_id: 'p1', given: 'Jan', surname: 'Smit', is_primary: 1 }]],
      ['relationships', [{ id: 'r1', person1_id: 'p1', person2_id: 'p2' }]],
      [
        'facts',
        [
          { id: 'f1', owner_type: 'person', owner_id: 'p1', type: 'BIRT', date_kind: 'exact', date1: '1850-03-01' },
          { id: 'f2', owner_type: 'relationship', owner_id: 'r1', type: 'MARR' },
        ],
      ],
      ['sources', [{ id: 'sa', title: 'akte' }, { id: 'sb', title: 'Bevolking' }]],
      [
        'citations',
        [
          citation('c1', 'sb', 'person', 'p1'),
          citation('c2', 'sa', 'fact', 'f1'),
          citation('c3', 'sb', 'name', 'n1', 1),
          citation('c4', 'sa', 'fact', 'f2'),
          citation('c5', 'sa', 'person', 'p2'),
        ],
      ],
    ])
    expect((await getPersonCitations(tree.db, 'p1')).map((view) => view.id)).toEqual(['c2', 'c1', 'c3'])
    expect((await getCitations(tree.db, 'fact', 'f2')).map((view) => view.id)).toEqual(['c4'])
    const uses = await getSourceCitations(tree.db, 'sa')
    expect(uses.map((use) => [use.citationId, use.person?.displayName ?? null, use.factType])).toEqual([
      ['c2', 'Jan Smit', 'BIRT'],
      ['c4', null, 'MARR'],
      ['c5', '', null],
    ])
    expect(uses[0].person).toEqual({ id: 'p1', displayName: 'Jan Smit', sex: 'U', birth: { kind: 'exact', date: { year: 1850, month: 3, day: 1 } }, death: { kind: 'none' } })
  })

  it('search title, author and abbreviation with signs taken literally, and count citations', async () => {
    await insertRows(tree.db, [
      [
        'sources',
        [
          { id: 's1', title: 'Doopboek', author: 'Pastoor de Wit' },
          { id: 's2', title: 'Census 100%' },
          { id: 's3', title: 'akten', abbreviation: 'BS_L' },
          { id: 's4', title: 'Bsxl' },
        ],
      ],
      ['citations', [citation('c1', 's1', 'person', 'p1'), citation('c2', 's1', 'person', 'p2')]],
    ])
    expect((await searchSources(tree.db)).map((view) => [view.title, view.citationCount])).toEqual([
      ['akten', 0],
      ['Bsxl', 0],
      ['Census 100%', 0],
      ['Doopboek', 2],
    ])
    expect((await searchSources(tree.db, 'wit')).map((view) => view.id)).toEqual(['s1'])
    expect((await searchSources(tree.db, '%')).map((view) => view.id)).toEqual(['s2'])
    expect((await searchSources(tree.db, 's_l')).map((view) => view.id)).toEqual(['s3'])
    expect(await searchSources(tree.db, '', 2)).toHaveLength(2)
  })

  it('list at most 2,000 uses of a source', async () => {
    await insertRows(tree.db, [
      ['sources', [{ id: 's1', title: 'Register' }]],
      ['citations', Array.from({ length: 2_500 }, (_, i) => citation(`c${i}`, 's1', 'person', `p${i}`))],
    ])
    expect(await getSourceCitations(tree.db, 's1')).toHaveLength(2_000)
  })
})
